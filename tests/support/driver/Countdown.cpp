#include "Countdown.h"

#include "Input.h"
#include "ProgramIds.h"
#include "Wait.h"
#include "WindowQuery.h"

#include <algorithm>
#include <cwchar>

namespace {

const DWORD COUNTED_WAIT_MS = 5000;

// Polls every millisecond rather than Wait.h's five: a driven hour is some thousand batches,
// each of which the program handles in a few milliseconds.
bool CaptionReaches(HWND hMain, int nExpected) {
    const ULONGLONG nStart = ::GetTickCount64();
    for (;;) {
        PumpPending();
        const int nNow = CaptionSeconds(hMain);
        if (nNow >= 0 && nNow <= nExpected)
            return true;
        if (::GetTickCount64() - nStart >= COUNTED_WAIT_MS)
            return false;
        ::Sleep(1);
    }
}

void PostTicks(HWND hMain, int nTicks) {
    for (int n = 0; n < nTicks; ++n)
        ::PostMessageW(hMain, WM_TIMER, TIMER_TICK, 0);
}

} // namespace

int ClockSeconds(const std::wstring& strText) {
    const size_t nOpen = strText.rfind(L'[');
    const wchar_t* pszClock = strText.c_str() + (nOpen == std::wstring::npos ? 0 : nOpen + 1);
    int nHours = 0, nMinutes = 0, nSeconds = 0;
    if (std::swscanf(pszClock, L"%d:%d:%d", &nHours, &nMinutes, &nSeconds) != 3)
        return -1;
    return nHours * 3600 + nMinutes * 60 + nSeconds;
}

int CaptionSeconds(HWND hMain) { return ClockSeconds(WindowTextOf(hMain)); }

// Read before the input event: a tick of the program's own timer that comes between them then
// counts towards the batch (any nTicks ticks spend the credit they need, whichever they are),
// and the caption cannot stay above the mark that the wait looks for.
bool PostCountedTicks(HWND hMain, int nTicks, LONG nDx) {
    const int nBefore = CaptionSeconds(hMain);
    SendMouseNudge(nDx);
    PostTicks(hMain, nTicks);
    if (nBefore < 0) {
        RoundTrip(hMain);
        return true;
    }
    return CaptionReaches(hMain, std::max(nBefore - nTicks, 0));
}

bool PostTicksCounted(HWND hMain, int nTicks) {
    bool bCounted = true;
    for (int nPosted = 0; nPosted < nTicks; nPosted += ACTIVITY_CREDIT)
        bCounted &= PostCountedTicks(hMain, std::min(nTicks - nPosted, ACTIVITY_CREDIT),
                                     nPosted / ACTIVITY_CREDIT % 2 == 0 ? 1 : -1);
    return bCounted;
}

int PostTicksDownTo(HWND hMain, int nTarget) {
    int nPosted = 0;
    for (int nLeft = CaptionSeconds(hMain); nLeft < 0 || nLeft > nTarget;
         nLeft = CaptionSeconds(hMain)) {
        if (nLeft < 0) {
            SendMouseNudge();
            PostTicks(hMain, 1);
            ++nPosted;
            if (!CaptionReaches(hMain, WORK_PERIOD_SECONDS))
                return -1;
        } else if (nLeft > FINAL_COUNT_SECONDS) {
            const int nBatch =
                std::min({ACTIVITY_CREDIT, nLeft - FINAL_COUNT_SECONDS, nLeft - nTarget});
            if (!PostCountedTicks(hMain, nBatch))
                return -1;
            nPosted += nBatch;
        } else {
            PostTicks(hMain, nLeft - nTarget);
            nPosted += nLeft - nTarget;
            if (!CaptionReaches(hMain, nTarget))
                return -1;
        }
    }
    return nPosted;
}

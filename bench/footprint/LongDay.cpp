#include "LongDay.h"

#include "ProcessResources.h"
#include "ProgramDrive.h"
#include "StandInTray.h"
#include "resource.h"

#include <cstdio>
#include <memory>

namespace {

constexpr UINT_PTR TIMER_TICK = 1;      // the main window's one-second timer
constexpr UINT_PTR TIMER_REST_TICK = 1; // the rest screen's
constexpr int FINAL_SECONDS = 20;       // the last seconds count down without input
constexpr int REST_SECONDS = 60;

double Seconds(const LARGE_INTEGER& t0) {
    LARGE_INTEGER t1;
    ::QueryPerformanceCounter(&t1);
    return Milliseconds(t0, t1) / 1000.0;
}

// After a rest the caption still shows the last second of the period before, until the first
// tick of the new one: one tick with input, until the caption shows the new period.
bool StartPeriod(HWND hMain) {
    for (int nTry = 0; nTry < 50; ++nTry) {
        if (CaptionSeconds(hMain) > FINAL_SECONDS)
            return true;
        MouseMove(nTry % 2 == 0 ? 1 : -1);
        RoundTrip(hMain);
        ::PostMessageA(hMain, WM_TIMER, TIMER_TICK, 0);
        for (int nWaited = 0; nWaited < 100 && CaptionSeconds(hMain) <= FINAL_SECONDS; ++nWaited)
            ::Sleep(1);
    }
    return CaptionSeconds(hMain) > FINAL_SECONDS;
}

// Counts down to nTarget seconds left in batches of one input and three posted ticks (the input
// grants three), each batch waiting until the caption shows its ticks counted: an input given
// earlier would overtake ticks still queued (the hooks are called through sent messages). Under
// Wine SendInput returns once the low-level hooks have run, so the credit needs no round trip.
void CountDownTo(HWND hMain, int nTarget) {
    int nMove = 1;
    for (int nLeft = CaptionSeconds(hMain); nLeft > nTarget; nLeft = CaptionSeconds(hMain)) {
        const int nBatch = nLeft - nTarget < 3 ? nLeft - nTarget : 3;
        MouseMove(nMove);
        nMove = -nMove;
        for (int i = 0; i < nBatch; ++i)
            ::PostMessageA(hMain, WM_TIMER, TIMER_TICK, 0);
        for (int nWaited = 0; nWaited < 2000; ++nWaited) {
            const int nNow = CaptionSeconds(hMain);
            if (nNow >= 0 && nNow <= nLeft - nBatch)
                break;
            ::Sleep(1);
        }
    }
}

// Posted ticks to the end of the period: with input down to the last seconds, then without.
bool DriveToRest(HWND hMain) {
    CountDownTo(hMain, FINAL_SECONDS);
    const int nLeft = CaptionSeconds(hMain);
    // A few more than needed: the program ignores ticks from the one that ends the period on.
    for (int i = 0; i < (nLeft > 0 ? nLeft : 0) + 3; ++i)
        ::PostMessageA(hMain, WM_TIMER, TIMER_TICK, 0);
    return WaitRest(hMain, true, 10000);
}

// Seconds of rest the rest screen shows ("00时01分00秒"), -1 when unreadable. The box is an
// edit control, whose text only a WM_GETTEXT gives.
int RestSeconds(HWND hRest) {
    char szText[64] = "";
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutA(::GetDlgItem(hRest, IDC_REST_ELAPSED), WM_GETTEXT, sizeof szText,
                          reinterpret_cast<LPARAM>(szText), SMTO_ABORTIFHUNG, 5000, &nResult);
    int h = 0, m = 0, s = 0;
    if (std::sscanf(szText, "%d时%d分%d秒", &h, &m, &s) != 3)
        return -1;
    return h * 3600 + m * 60 + s;
}

// The rest screen moves its controls into one row across the middle of the screen when it first
// paints them, which comes after the messages posted to it: a click on the button before that
// would find it gone by the time the button is let go.
bool WaitForRow(HWND hButton) {
    const int nMiddle = ::GetSystemMetrics(SM_CYSCREEN) / 2;
    for (int nWaited = 0; nWaited < 10000; ++nWaited) {
        RECT rc{};
        ::GetWindowRect(hButton, &rc);
        if (rc.top <= nMiddle && rc.bottom >= nMiddle)
            return true;
        ::Sleep(1);
    }
    return false;
}

// Sixty rest seconds posted, then a real click on "点击继续工作".
bool EndRestWithClick(HWND hMain) {
    const HWND hRest = RestScreen(hMain);
    if (!hRest)
        return false;
    for (int i = 0; i < REST_SECONDS; ++i)
        ::PostMessageA(hRest, WM_TIMER, TIMER_REST_TICK, 0);
    for (int nWaited = 0; nWaited < 10000 && RestSeconds(hRest) < REST_SECONDS; ++nWaited)
        ::Sleep(1);
    const HWND hButton = ::GetDlgItem(hRest, IDOK);
    if (!WaitForRow(hButton))
        return false;
    ClickOn(hButton);
    const bool bGone = WaitRest(hMain, false, 10000);
    ParkPointer();
    return bGone;
}

// Prints what the program holds, then waits for a line on the input: scripts/bench reads the
// process's memory in between.
void Report(const char* pszWhen, const ProcessResources& r, double nSeconds) {
    std::printf("%-22s %6.1f s  handles %3ld  GDI objects %3ld (DCs %ld, regions %ld, bitmaps "
                "%ld)  USER objects %3ld (windows %ld, menu bars %ld)\n",
                pszWhen, nSeconds, r.nHandles, r.nGdiObjects, r.nGdiDcs, r.nGdiRegions,
                r.nGdiBitmaps, r.nWindows + r.nMenus, r.nWindows, r.nMenus);
    std::fflush(stdout);
    char szLine[16];
    std::fgets(szLine, sizeof szLine, stdin);
}

} // namespace

int RunLongDay(HWND hMain, int nCycles, bool bStandIn) {
    // Each tick's tooltip through Wine's tray costs the shell a few milliseconds: a stand-in
    // that takes every tray call and answers at once leaves only the program's side of it.
    std::unique_ptr<CStandInTray> pShell;
    if (bStandIn)
        pShell = std::make_unique<CStandInTray>(false);
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hMain, &nProcessId);
    ParkPointer();
    LARGE_INTEGER tStart;
    ::QueryPerformanceCounter(&tStart);
    if (!StartPeriod(hMain)) {
        std::fprintf(stderr, "footprint: the countdown did not start\n");
        return 1;
    }
    Report("before the first rest", ReadProcessResources(nProcessId), 0);
    double nDriveSeconds = 0, nRestSeconds = 0;
    for (int nCycle = 1; nCycle <= nCycles; ++nCycle) {
        LARGE_INTEGER tCycle;
        ::QueryPerformanceCounter(&tCycle);
        const bool bRest = DriveToRest(hMain);
        nDriveSeconds += Seconds(tCycle);
        ::QueryPerformanceCounter(&tCycle);
        if (!bRest) {
            std::fprintf(stderr, "footprint: cycle %d: no rest screen came\n", nCycle);
            return 1;
        }
        const bool bEnded = EndRestWithClick(hMain);
        nRestSeconds += Seconds(tCycle);
        if (!bEnded) {
            std::fprintf(stderr, "footprint: cycle %d: the click did not end the rest\n", nCycle);
            return 1;
        }
        // Each measurement at the same point: the next period has counted its first tick.
        if (!StartPeriod(hMain)) {
            std::fprintf(stderr, "footprint: cycle %d: the next period did not start\n", nCycle);
            return 1;
        }
        if (nCycle == 1 || nCycle % 5 == 0 || nCycle == nCycles) {
            char szWhen[32];
            std::snprintf(szWhen, sizeof szWhen, "after cycle %d", nCycle);
            Report(szWhen, ReadProcessResources(nProcessId), Seconds(tStart));
        }
    }
    std::printf("driving %d periods took %.1f s, ending %d rests %.1f s\n", nCycles, nDriveSeconds,
                nCycles, nRestSeconds);
    return 0;
}

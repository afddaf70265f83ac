#include "RestDrive.h"

#include "Countdown.h"
#include "Input.h"
#include "WindowQuery.h"

#include <algorithm>
#include <cwchar>

int RemainingSeconds(const CAppWindows& app) { return ClockSeconds(app.CountdownText()); }

int DriveToFinalSeconds(const CAppWindows& app, int nSeconds) {
    if (PostTicksDownTo(app.MainWindow(), nSeconds) < 0 || !app.Flush())
        return -1;
    return RemainingSeconds(app);
}

void PostTicksToTheRest(const CAppWindows& app) {
    const int nRemain = RemainingSeconds(app);
    app.PostTicks(std::max(nRemain, 0) + 3);
}

HWND WaitForRestScreen(const CAppWindows& app, DWORD nTimeoutMs) {
    HWND hRest = nullptr;
    PumpUntil([&] { return (hRest = app.RestScreen()) != nullptr; }, nTimeoutMs);
    return hRest;
}

DWORD GuiFlagsOf(const CAppWindows& app) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(app.ThreadId(), &info))
        return 0;
    return info.flags;
}

int RestSeconds(HWND hRest) {
    int nHours = 0, nMinutes = 0, nSeconds = 0;
    if (std::swscanf(ReadText(::GetDlgItem(hRest, IDC_REST_ELAPSED)).c_str(), L"%d时%d分%d秒",
                     &nHours, &nMinutes, &nSeconds) != 3)
        return -1;
    return nHours * 3600 + nMinutes * 60 + nSeconds;
}

// The rest screen moves its controls into one row across the middle of the screen when it first
// paints them, which comes after the messages posted to it: a click on the button before that
// would find it gone by the time the button is let go.
bool EndTheRestWithAClick(const CAppWindows& app, HWND hRest, ClickInput eInput) {
    for (int n = 0; n < MIN_REST_SECONDS; ++n)
        ::PostMessageA(hRest, WM_TIMER, TIMER_REST_TICK, 0);
    if (!app.Flush())
        return false;
    const HWND hButton = ::GetDlgItem(hRest, IDOK);
    const int nMiddle = ::GetSystemMetrics(SM_CYSCREEN) / 2;
    RECT rc{};
    if (!PumpUntil([&] {
            ::GetWindowRect(hButton, &rc);
            return rc.top <= nMiddle && rc.bottom >= nMiddle;
        }))
        return false;
    if (eInput == CLICK_SENDINPUT) {
        ClickAt(CenterOf(rc));
        ParkPointer();
        return PumpUntil([&] { return app.RestScreen() == nullptr; });
    }
    // The click through the X server comes when the tool gets to it: the pointer is parked
    // once it has ended the rest.
    XClickAt(CenterOf(rc));
    const bool bEnded = PumpUntil([&] { return app.RestScreen() == nullptr; });
    ParkPointer();
    return bEnded;
}

#include "RestDrive.h"

#include "Input.h"
#include "MaskDlg.h"
#include "ProgramIds.h"
#include "TrayMenu.h"
#include "WindowQuery.h"

#include <algorithm>
#include <cwchar>

int RemainingSeconds(const CAppProcess& app) {
    int nHours = 0, nMinutes = 0, nSeconds = 0;
    if (std::swscanf(app.CountdownText().c_str(), L"%d:%d:%d", &nHours, &nMinutes, &nSeconds) != 3)
        return -1;
    return nHours * 3600 + nMinutes * 60 + nSeconds;
}

int DriveToFinalSeconds(const CAppProcess& app, int nSeconds) {
    for (;;) {
        if (!app.Flush())
            return -1;
        const int nRemain = RemainingSeconds(app);
        if (nRemain >= 0 && nRemain <= nSeconds)
            return nRemain;
        if (nRemain < 0 || nRemain > 20) {
            // Above 20 a tick counts only with credit, which one input event sets to three. The
            // flush above lets the ticks of one round use up its credit before the next input
            // event comes: that event's hook call would overtake the ticks still queued.
            SendMouseNudge();
            app.PostTicks(nRemain < 0 ? 1 : std::min(3, nRemain - 20));
        } else {
            app.PostTicks(nRemain - nSeconds);
        }
    }
}

void PostTicksToTheRest(const CAppProcess& app) {
    const int nRemain = RemainingSeconds(app);
    app.PostTicks(std::max(nRemain, 0) + 3);
}

HWND WaitForRestScreen(const CAppProcess& app) {
    HWND hRest = nullptr;
    PumpUntil([&] { return (hRest = app.RestScreen()) != nullptr; });
    return hRest;
}

DWORD GuiFlagsOf(const CAppProcess& app) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(app.MainWindow(), nullptr), &info))
        return 0;
    return info.flags;
}

// The rest screen moves its controls into one row across the middle of the screen when it first
// paints them, which comes after the messages posted to it: a click on the button before that
// would find it gone by the time the button is let go.
bool EndTheRestWithAClick(const CAppProcess& app, HWND hRest) {
    for (int n = 0; n < 60; ++n)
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
    ClickAt(CenterOf(rc));
    ParkPointer();
    return PumpUntil([&] { return app.RestScreen() == nullptr; });
}

// Actions a user takes on the running program, for tests that run one check over many of them.
#pragma once

#include "AppProcess.h"

#include <functional>

struct ActionCase {
    const char* pszName;
    // Carries the action out on the running program; false if it could not be done.
    std::function<bool(CAppProcess&)> fnAct;
};

// Gives hControl the focus, as tabbing would, and presses nKey there.
bool PressOn(CAppProcess& app, HWND hControl, WORD nKey);
bool AltF4(CAppProcess& app);
// Chooses "退出(&x)" from the tray menu, with the main window shown or hidden first.
bool ExitFromTrayMenu(CAppProcess& app, bool bHidden);

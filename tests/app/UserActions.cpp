#include "UserActions.h"

#include "Input.h"
#include "TrayMenu.h"

bool PressOn(CAppProcess& app, HWND hControl, WORD nKey) {
    if (!app.FocusControl(hControl))
        return false;
    PressKey(nKey);
    return true;
}

bool AltF4(CAppProcess& app) {
    if (!app.BringToFront())
        return false;
    PressAltKey(VK_F4);
    return true;
}

bool ExitFromTrayMenu(CAppProcess& app, bool bHidden) {
    MenuPicture expected;
    if (!ShowExpectedTrayMenu(expected) || (bHidden && !app.HideByOk()) || !OpenTrayMenu(app))
        return false;
    ChooseMenuItem(expected, 3);
    return true;
}

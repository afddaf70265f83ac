// The tray menu from outside. Menu handles do not work across processes under Wine, so the test
// shows the menu it expects on a thread of its own, at the same place, and compares what the
// screen shows: Wine draws both with the same code and fonts, so equal pixels mean equal items,
// texts and separator. The reference also tells where each item lies.
#pragma once

#include "AppProcess.h"
#include "WindowQuery.h"

#include <windows.h>

#include <vector>

struct MenuPicture {
    RECT rcWindow{};
    std::vector<RECT> vecItems; // in screen coordinates, by position
    std::vector<DWORD> vecPixels;
};

// A visible popup menu window (class #32768) of the process, or null.
HWND FindMenuWindow(DWORD nProcessId);

// Shows the menu the program should show, at the parked pointer (where the program's menu
// opens too), takes its picture and closes it.
bool ShowExpectedTrayMenu(MenuPicture& picture);

// Waits until the program's open menu window shows exactly the expected picture.
bool MenuLooksLike(HWND hMenuWindow, const MenuPicture& expected);

// Opens the program's menu with a right press over its tray icon; null if none opens.
HWND OpenTrayMenu(const CAppProcess& app);

// Clicks the item at nPosition of an open menu laid out like expected, then parks the pointer.
void ChooseMenuItem(const MenuPicture& expected, int nPosition);

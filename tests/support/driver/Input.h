// Input as a user gives it: through the system's input queue, seen by low-level hooks.
#pragma once

#include "Win32Test.h"

#include <windows.h>

// Puts the pointer on the bottom-right pixel, where no window of the tests appears: a window
// that appears under the pointer gets a synthesized mouse move, which the program's mouse hook
// would count as activity.
void ParkPointer();

// One keyboard event (a single event, so that a timer expiry cannot fall between two halves).
void SendKeyEvent(WORD nVirtualKey, bool bKeyUp);
// Lets go of Shift, Ctrl, Alt and Windows keys that an earlier test left pressed.
void ReleaseModifiers();
// One relative mouse movement event, seen by low-level mouse hooks: by default one that leaves
// the pointer where it is; a driver that moves it there and back passes 1 and -1 in turn.
void SendMouseNudge(LONG nDx = 0);
// Moves the pointer to a screen point and clicks the left button there.
void ClickAt(POINT pt);
// The same through the X server, as a physical mouse does. Inside a Wine virtual desktop a
// click given with SendInput is now and then lost (seen after the pointer jumped, or a window
// appeared); one through the X server is not. Returns once the tool has been started: wait
// for the click's effect.
void XClickAt(POINT pt);
POINT CenterOf(const RECT& rc);

// Presses and lets go of keys through the X server, as a physical keyboard does: Wine then
// keeps the system's view of the keyboard, which SendInput passes by. pszActions are xdotool's
// ("keydown Shift_L", "keydown a keyup a"), carried out in order. Returns once the tool has been
// started (false if it could not be): wait for the keys' effect.
bool XKeys(const char* pszActions);
// Whether the system holds nVirtualKey as down.
inline bool IsKeyDown(int nVirtualKey) { return (::GetAsyncKeyState(nVirtualKey) & 0x8000) != 0; }

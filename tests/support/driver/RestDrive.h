// Bringing the program to the end of a work period fast, and ending the rest that follows as
// a user does: sixty rest seconds, then a real click on the continue button.
#pragma once

#include "AppWindows.h"
#include "Input.h"
#include "Wait.h"

#include <windows.h>

// The remaining seconds the rest page shows; -1 before the first tick.
int RemainingSeconds(const CAppWindows& app);

// Counts the program's work period down to about nSeconds (20 or fewer) remaining, with input
// events and posted ticks (Countdown.h). From 20 on the program's own ticks count too, so the
// count may already be lower when this returns. Returns the remaining seconds once the program
// has handled every tick posted (-1 on failure).
int DriveToFinalSeconds(const CAppWindows& app, int nSeconds);

// Posts the ticks that bring the count to 0 (and a few more, which must change nothing).
void PostTicksToTheRest(const CAppWindows& app);

// Waits for the rest screen; null if none came.
HWND WaitForRestScreen(const CAppWindows& app, DWORD nTimeoutMs = WAIT_DEFAULT_MS);

// The thread's GUI state flags (GUI_INMENUMODE, GUI_INMOVESIZE, ...) of the program.
DWORD GuiFlagsOf(const CAppWindows& app);

// The rest screen's elapsed display, "hh时mm分ss秒", as seconds; -1 if it shows no such text.
int RestSeconds(HWND hRest);

// How a test's real click comes: with SendInput, or through the X server (XClickAt).
enum ClickInput { CLICK_SENDINPUT, CLICK_XSERVER };

// Posts sixty rest seconds to the rest screen, clicks its continue button with real mouse
// input once the button is in its place and waits until the rest screen has gone. False if it
// stays.
bool EndTheRestWithAClick(const CAppWindows& app, HWND hRest, ClickInput eInput = CLICK_SENDINPUT);

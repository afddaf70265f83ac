// Bringing the program to the end of a work period fast, and ending the rest that follows as
// a user does: sixty rest seconds, then a real click on the continue button.
#pragma once

#include "AppProcess.h"

#include <windows.h>

// The remaining seconds the rest page shows; -1 before the first tick.
int RemainingSeconds(const CAppProcess& app);

// Counts the program's work period down to about nSeconds (20 or fewer) remaining, with input
// events and posted ticks. From 20 on the program's own ticks count too, so the count may
// already be lower when this returns. Returns the remaining seconds (-1 on failure).
int DriveToFinalSeconds(const CAppProcess& app, int nSeconds);

// Posts the ticks that bring the count to 0 (and a few more, which must change nothing).
void PostTicksToTheRest(const CAppProcess& app);

// Waits for the rest screen; null if none came.
HWND WaitForRestScreen(const CAppProcess& app);

// The thread's GUI state flags (GUI_INMENUMODE, GUI_INMOVESIZE, ...) of the program.
DWORD GuiFlagsOf(const CAppProcess& app);

// Posts sixty rest seconds to the rest screen, clicks its continue button with real mouse
// input and waits until the rest screen has gone. False if it stays.
bool EndTheRestWithAClick(const CAppProcess& app, HWND hRest);

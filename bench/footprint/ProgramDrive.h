// Driving a running Somnavel.exe (or a reference program) from outside, as the benchmarks do:
// finding its windows, giving input, posting the timer expiries its timers would send, and
// ending its rests.
#pragma once

#include <windows.h>

// The start of Somnavel's window title.
extern const char kSomnavel[];

// The first window whose title starts so (the shell's tooltip windows, which carry the same
// text, left out); waits up to 10 s for it. Null if none came.
HWND FindProgram(const char* pszTitlePrefix = kSomnavel);

// Returns once the window's thread has handled the input given and the messages sent so far:
// low-level hooks are called through messages sent to the hooking thread, in order. Posted
// messages are not covered (a thread takes sent messages first).
void RoundTrip(HWND hWnd);

// One small relative mouse move (one event, seen by low-level mouse hooks).
void MouseMove(int nDx);

// Seconds left by the caption's "[hh:mm:ss]", -1 when it shows none.
int CaptionSeconds(HWND hMain);

// One input, then up to three posted ticks (the input grants three), waiting until the
// caption shows them counted.
void PostTicks(HWND hMain, int nTicks, int nMove);
// nTicks posted ticks, each counted: input before every third.
void Ticks(HWND hMain, int nTicks);
// Posted ticks as above until the caption shows nTarget or fewer seconds left; returns how many
// were posted.
int Countdown(HWND hMain, int nTarget);

// The rest screen shown now by the program that owns hMain, or null.
HWND RestScreen(HWND hMain);
// Waits until a rest screen is up (bUp) or gone; false if that did not happen in time.
bool WaitRest(HWND hMain, bool bUp, int nTimeoutMs);
// Posts sixty rest seconds and the continue button's BM_CLICK; waits until the rest has gone.
bool EndRest(HWND hMain);

// Waits up to 10 s for a process to end.
bool WaitEnd(DWORD nProcessId);
// Closes the program's window and waits for its end.
bool EndProgram(HWND hMain);

// Icons that Wine's X11 driver shows now in its own notification area.
int TrayIcons();

// Milliseconds between two performance-counter readings.
double Milliseconds(const LARGE_INTEGER& t0, const LARGE_INTEGER& t1);

// Hides the program's window through its OK button, as it is most of the day; true if hidden.
bool HideProgram(HWND hMain);
// Puts the pointer on the bottom-right pixel, where no window of the program appears (a window
// that appears under the pointer gets a mouse move, which the program counts as input).
void ParkPointer();
// Moves the pointer to the centre of a window and clicks the left button there, as a user.
void ClickOn(HWND hWnd);

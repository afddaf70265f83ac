// The low-level input hooks that grant the activity credit.
#pragma once

#include <windows.h>

extern HHOOK g_hKeyboardHook;
extern HHOOK g_hMouseHook;
// Set by each hook procedure at every event it is called for; the main window's hook check
// reads and clears them.
extern bool g_bKeyboardReported;
extern bool g_bMouseReported;

LRESULT CALLBACK KeyboardActivityProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MouseActivityProc(int nCode, WPARAM wParam, LPARAM lParam);

// Installs both hooks, keyboard first, after removing the handles still held: a hook that the
// system removed silently is installed anew this way.
void InstallActivityHooks();
void RemoveActivityHooks();

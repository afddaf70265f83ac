// The low-level input hooks that grant the activity credit.
#pragma once

#include <windows.h>

extern HHOOK g_hKeyboardHook;
extern HHOOK g_hMouseHook;

LRESULT CALLBACK KeyboardActivityProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MouseActivityProc(int nCode, WPARAM wParam, LPARAM lParam);

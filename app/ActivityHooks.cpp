#include "ActivityHooks.h"

#include "WorkCountdown.h"

HHOOK g_hKeyboardHook = nullptr;
HHOOK g_hMouseHook = nullptr;

// The system waits for these on every input event of the desktop: one store, then pass it on.
LRESULT CALLBACK KeyboardActivityProc(int nCode, WPARAM wParam, LPARAM lParam) {
    g_nActivityCredit = ACTIVITY_CREDIT;
    return ::CallNextHookEx(g_hKeyboardHook, nCode, wParam, lParam);
}

LRESULT CALLBACK MouseActivityProc(int nCode, WPARAM wParam, LPARAM lParam) {
    g_nActivityCredit = ACTIVITY_CREDIT;
    return ::CallNextHookEx(g_hMouseHook, nCode, wParam, lParam);
}

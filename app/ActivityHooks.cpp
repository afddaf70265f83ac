#include "ActivityHooks.h"

#include "WinApp.h"
#include "WorkCountdown.h"

HHOOK g_hKeyboardHook = nullptr;
HHOOK g_hMouseHook = nullptr;
bool g_bKeyboardReported = false;
bool g_bMouseReported = false;

// The system waits for these on every input event of the desktop: two stores, then pass it on.
LRESULT CALLBACK KeyboardActivityProc(int nCode, WPARAM wParam, LPARAM lParam) {
    g_nActivityCredit = ACTIVITY_CREDIT;
    g_bKeyboardReported = true;
    return ::CallNextHookEx(g_hKeyboardHook, nCode, wParam, lParam);
}

LRESULT CALLBACK MouseActivityProc(int nCode, WPARAM wParam, LPARAM lParam) {
    g_nActivityCredit = ACTIVITY_CREDIT;
    g_bMouseReported = true;
    return ::CallNextHookEx(g_hMouseHook, nCode, wParam, lParam);
}

void InstallActivityHooks() {
    RemoveActivityHooks();
    // Thread 0: the input of the whole desktop, whichever window has the focus.
    g_hKeyboardHook =
        ::SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardActivityProc, AfxGetInstanceHandle(), 0);
    g_hMouseHook = ::SetWindowsHookExW(WH_MOUSE_LL, MouseActivityProc, AfxGetInstanceHandle(), 0);
}

void RemoveActivityHooks() {
    if (g_hKeyboardHook)
        ::UnhookWindowsHookEx(g_hKeyboardHook);
    g_hKeyboardHook = nullptr;
    if (g_hMouseHook)
        ::UnhookWindowsHookEx(g_hMouseHook);
    g_hMouseHook = nullptr;
}

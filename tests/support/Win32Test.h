// Small Win32 helpers that the Windows test programs share.
#pragma once

#include <windows.h>

#include <string>

// One keyboard event for SendInput, with the scan code the layout gives the key.
inline INPUT KeyInput(WORD wVk, DWORD dwFlags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = wVk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(wVk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = dwFlags;
    return in;
}

// Key down and key up as one input batch, through the system's input queue to the focus window.
inline void PressKey(WORD wVk) {
    INPUT inputs[] = {KeyInput(wVk, 0), KeyInput(wVk, KEYEVENTF_KEYUP)};
    ::SendInput(2, inputs, sizeof(INPUT));
}

// The same with Alt held around it (Alt+F4, say).
inline void PressAltKey(WORD wVk) {
    INPUT inputs[] = {KeyInput(VK_MENU, 0), KeyInput(wVk, 0), KeyInput(wVk, KEYEVENTF_KEYUP),
                      KeyInput(VK_MENU, KEYEVENTF_KEYUP)};
    ::SendInput(4, inputs, sizeof(INPUT));
}

// Registers a window class of this test program under pszName, once: a later call, from any
// test, finds it registered and returns the name as well. The class has the arrow cursor, no
// background unless hbrBackground, and nWndExtra extra bytes per window (DLGWINDOWEXTRA for a
// dialog class). Null when it can be neither registered nor found.
const char* TestWindowClass(const char* pszName, WNDPROC pfnProc, int nWndExtra = 0,
                            HBRUSH hbrBackground = nullptr);

// An ASCII text (a registry path, say) for a W call.
inline std::wstring WideAscii(const char* psz) { return std::wstring(psz, psz + lstrlenA(psz)); }

// Starts a Unix program on the session's display, as Wine does when given its path on drive Z:
// ("Z:\\usr\\bin\\xdotool key Return"). Its process handle tells nothing about the program's
// end, so callers wait for its effect instead. False if it could not be started.
bool StartUnixProgram(const std::wstring& strCommandLine);

inline std::string ClassNameOf(HWND hWnd) {
    char sz[256] = "";
    ::GetClassNameA(hWnd, sz, sizeof sz);
    return sz;
}

// The window's text as the system holds it, UTF-16.
inline std::wstring WindowTextOf(HWND hWnd) {
    WCHAR sz[512] = L"";
    ::GetWindowTextW(hWnd, sz, 512);
    return sz;
}

// The window's text as the ANSI call gives it, in the system's code page: what a program that
// is not Unicode reads.
inline std::string WindowBytesOf(HWND hWnd) {
    char sz[512] = "";
    ::GetWindowTextA(hWnd, sz, sizeof sz);
    return sz;
}

// The object a test window was created for (CreateWindowEx's last argument), kept in the
// window's user data from WM_NCCREATE on; null before that.
template <class T> T* WindowObject(HWND hWnd, UINT nMsg, LPARAM lParam) {
    if (nMsg == WM_NCCREATE)
        ::SetWindowLongPtrA(
            hWnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    return reinterpret_cast<T*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
}

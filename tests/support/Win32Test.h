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

inline std::string ClassNameOf(HWND hWnd) {
    char sz[256] = "";
    ::GetClassNameA(hWnd, sz, sizeof sz);
    return sz;
}

// The window's text as the ANSI code page gives it (GBK bytes here).
inline std::string WindowTextOf(HWND hWnd) {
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

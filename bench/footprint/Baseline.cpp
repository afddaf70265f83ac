// The least a program like Somnavel costs on this system: a hidden window, a one-second timer,
// two low-level input hooks that only chain on, and a message loop. scripts/bench measures it
// beside Somnavel.exe, so that what the platform (here Wine) takes for itself can be told from
// what the program takes.
#include <windows.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    const HWND hWnd = ::CreateWindowExA(0, "STATIC", "Somnavel baseline", WS_POPUP, 0, 0, 0, 0,
                                        nullptr, nullptr, hInstance, nullptr);
    if (!hWnd || !::SetTimer(hWnd, 1, 1000, nullptr))
        return 1;
    const HOOKPROC pfnChain = [](int nCode, WPARAM wParam, LPARAM lParam) {
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    };
    const HHOOK hKeyboard = ::SetWindowsHookExA(WH_KEYBOARD_LL, pfnChain, hInstance, 0);
    const HHOOK hMouse = ::SetWindowsHookExA(WH_MOUSE_LL, pfnChain, hInstance, 0);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&msg);
    ::UnhookWindowsHookEx(hMouse);
    ::UnhookWindowsHookEx(hKeyboard);
    return 0;
}

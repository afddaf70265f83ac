#include "Win32Test.h"

const char* TestWindowClass(const char* pszName, WNDPROC pfnProc, int nWndExtra,
                            HBRUSH hbrBackground) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = pfnProc;
    wc.cbWndExtra = nWndExtra;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = pszName;
    if (::RegisterClassA(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
        return pszName;
    return nullptr;
}

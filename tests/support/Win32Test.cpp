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

bool StartUnixProgram(const std::wstring& strCommandLine) {
    std::wstring strMutable = strCommandLine;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, &strMutable[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return true;
}

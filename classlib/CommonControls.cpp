#include "CommonControls.h"

#include <commctrl.h>

#include <cwchar>

namespace {

const wchar_t COMMON_CONTROLS_DLL[] = L"comctl32.dll";

} // namespace

HMODULE AfxLoadCommonControls() {
    const HMODULE hModule =
        ::LoadLibraryExW(COMMON_CONTROLS_DLL, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (hModule)
        return hModule;
    // Windows 7 without its update KB2533623 knows no search flags: the full path, with the
    // library's own imports looked for beside it, in the system folder, too.
    wchar_t szPath[MAX_PATH];
    const UINT nLength = ::GetSystemDirectoryW(szPath, MAX_PATH);
    if (nLength == 0 || nLength + 1 + std::wcslen(COMMON_CONTROLS_DLL) >= MAX_PATH)
        return nullptr;
    szPath[nLength] = L'\\';
    std::wcscpy(szPath + nLength + 1, COMMON_CONTROLS_DLL);
    return ::LoadLibraryExW(szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

BOOL AfxInitCommonControls(DWORD dwClasses) {
    const HMODULE hModule = AfxLoadCommonControls();
    const FARPROC pfn = hModule ? ::GetProcAddress(hModule, "InitCommonControlsEx") : nullptr;
    if (!pfn)
        return FALSE;
    INITCOMMONCONTROLSEX icc = {sizeof icc, dwClasses};
    return reinterpret_cast<decltype(&::InitCommonControlsEx)>(reinterpret_cast<void*>(pfn))(&icc);
}

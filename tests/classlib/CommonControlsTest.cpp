// The common controls come from the system folder, and the classes asked for are registered.
// Where the system knows the search flags, the library is loaded with them; Windows 7 without
// its update KB2533623 refuses them (ERROR_INVALID_PARAMETER, injected here into the class
// library's LoadLibraryExW, which is this program's import), and then the library is loaded by
// its full path. No load the system carries out looks anywhere but in the system folder.
#include "CaseName.h"
#include "CommonControls.h"
#include "ImportPatch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cwctype>
#include <string>
#include <vector>

namespace {

// The search flags that Windows 7 without the update does not know.
const DWORD SEARCH_FLAGS = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                           LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_SYSTEM32 |
                           LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;

struct LoadCall {
    std::wstring strName;
    DWORD dwFlags;
    bool bCarriedOut;
};

struct CLoadLog {
    bool bRefuseSearchFlags = false;
    std::vector<LoadCall> vecCalls;
};
CLoadLog g_log;

using LoadLibraryExWFn = decltype(&::LoadLibraryExW);
LoadLibraryExWFn g_pfnLoad = nullptr;

HMODULE WINAPI LoadLibraryExLogged(LPCWSTR pszName, HANDLE hFile, DWORD dwFlags) {
    const bool bRefused = g_log.bRefuseSearchFlags && (dwFlags & SEARCH_FLAGS);
    g_log.vecCalls.push_back({pszName ? pszName : L"", dwFlags, !bRefused});
    if (bRefused) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return g_pfnLoad(pszName, hFile, dwFlags);
}

std::wstring Lower(std::wstring str) {
    for (wchar_t& c : str)
        c = static_cast<wchar_t>(std::towlower(c));
    return str;
}

std::wstring SystemFile(const wchar_t* pszName) {
    wchar_t szSystem[MAX_PATH] = L"";
    ::GetSystemDirectoryW(szSystem, MAX_PATH);
    return Lower(std::wstring(szSystem) + L"\\" + pszName);
}

std::wstring FileOf(HMODULE hModule) {
    wchar_t szPath[MAX_PATH] = L"";
    ::GetModuleFileNameW(hModule, szPath, MAX_PATH);
    return Lower(szPath);
}

std::string Narrow(const std::wstring& str) { return std::string(str.begin(), str.end()); }

struct CommonControlsCase {
    const char* pszName;
    bool bRefuseSearchFlags;
};

const CommonControlsCase g_cases[] = {
    {"SearchFlagsKnown", false},
    {"SearchFlagsRefused", true},
};

class CommonControlsTest : public testing::TestWithParam<CommonControlsCase> {};

} // namespace

TEST_P(CommonControlsTest, LoadedFromTheSystemFolderAndRegistered) {
    const CImportPatch patch("kernel32.dll", "LoadLibraryExW",
                             reinterpret_cast<const void*>(&LoadLibraryExLogged));
    ASSERT_TRUE(patch.IsActive());
    g_pfnLoad = patch.Original<LoadLibraryExWFn>();
    g_log = CLoadLog{};
    g_log.bRefuseSearchFlags = GetParam().bRefuseSearchFlags;

    const HMODULE hModule = AfxLoadCommonControls();
    ASSERT_NE(nullptr, hModule);
    EXPECT_EQ(Narrow(SystemFile(L"comctl32.dll")), Narrow(FileOf(hModule)));
    ASSERT_FALSE(g_log.vecCalls.empty()) << "the library was not loaded through LoadLibraryExW";
    for (const LoadCall& call : g_log.vecCalls) {
        if (!call.bCarriedOut)
            continue;
        // The system folder alone: named by the flag, or the file named by its full path there.
        const bool bSystemOnly = (call.dwFlags & SEARCH_FLAGS) == LOAD_LIBRARY_SEARCH_SYSTEM32;
        const bool bFullPath = Lower(call.strName) == SystemFile(L"comctl32.dll");
        EXPECT_TRUE(bSystemOnly || bFullPath)
            << Narrow(call.strName) << " with flags " << call.dwFlags << " may search elsewhere";
    }
    EXPECT_TRUE(AfxInitCommonControls(ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_DATE_CLASSES));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    EXPECT_TRUE(::GetClassInfoExW(nullptr, WC_TABCONTROLW, &wc));
    EXPECT_TRUE(::GetClassInfoExW(nullptr, UPDOWN_CLASSW, &wc));
    EXPECT_TRUE(::GetClassInfoExW(nullptr, DATETIMEPICK_CLASSW, &wc));
}

INSTANTIATE_TEST_SUITE_P(Cases, CommonControlsTest, testing::ValuesIn(g_cases), CaseName());

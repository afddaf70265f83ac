#include "VirtualDesktop.h"

#include <cwchar>
#include <string>

namespace {

// Each run has a desktop of its own: Wine makes a desktop virtual when it first makes it, and
// one of an earlier run, still closing, would be taken as it is.
const wchar_t DESKTOP_PREFIX[] = L"SomnavelDisplay-";

std::wstring DesktopName() { return DESKTOP_PREFIX + std::to_wstring(::GetCurrentProcessId()); }

// Wine makes a named desktop a virtual one of the size that its explorer settings give. The
// setting goes with the run.
class CVirtualDesktopSetting {
public:
    explicit CVirtualDesktopSetting(const std::wstring& strName) : m_strName(strName) {
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, DESKTOPS_KEY, 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &m_hKey, nullptr) != ERROR_SUCCESS) {
            m_hKey = nullptr;
            return;
        }
        const std::wstring strSize =
            std::to_wstring(DESKTOP_CX) + L"x" + std::to_wstring(DESKTOP_CY);
        m_bSet = ::RegSetValueExW(m_hKey, m_strName.c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(strSize.c_str()),
                                  static_cast<DWORD>((strSize.size() + 1) * sizeof(wchar_t))) ==
                 ERROR_SUCCESS;
    }
    ~CVirtualDesktopSetting() {
        if (!m_hKey)
            return;
        ::RegDeleteValueW(m_hKey, m_strName.c_str());
        ::RegCloseKey(m_hKey);
    }
    CVirtualDesktopSetting(const CVirtualDesktopSetting&) = delete;
    CVirtualDesktopSetting& operator=(const CVirtualDesktopSetting&) = delete;
    bool IsSet() const { return m_bSet; }

private:
    static constexpr const wchar_t* DESKTOPS_KEY = L"Software\\Wine\\Explorer\\Desktops";
    std::wstring m_strName;
    HKEY m_hKey = nullptr;
    bool m_bSet = false;
};

} // namespace

bool InDisplayDesktop() {
    wchar_t szName[64] = L"";
    DWORD nNeeded = 0;
    ::GetUserObjectInformationW(::GetThreadDesktop(::GetCurrentThreadId()), UOI_NAME, szName,
                                sizeof szName, &nNeeded);
    return std::wcsncmp(szName, DESKTOP_PREFIX, std::wcslen(DESKTOP_PREFIX)) == 0;
}

int RunInDisplayDesktop() {
    std::wstring strName = DesktopName();
    const CVirtualDesktopSetting setting(strName);
    if (!setting.IsSet()) {
        std::fputws(L"cannot declare the virtual desktop in Wine's settings\n", stderr);
        return 1;
    }
    const HDESK hDesktop =
        ::CreateDesktopW(strName.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (!hDesktop) {
        std::fputws(L"cannot create the virtual desktop\n", stderr);
        return 1;
    }
    std::fflush(stdout);
    std::wstring strCommandLine = ::GetCommandLineW();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.lpDesktop = &strName[0];
    PROCESS_INFORMATION pi{};
    DWORD nExitCode = 1;
    if (::CreateProcessW(nullptr, &strCommandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &si, &pi)) {
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        ::GetExitCodeProcess(pi.hProcess, &nExitCode);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    } else {
        std::fputws(L"cannot start the tests in the virtual desktop\n", stderr);
    }
    ::CloseDesktop(hDesktop);
    return static_cast<int>(nExitCode);
}

bool SetDisplaySize(int cx, int cy) {
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    dm.dmPelsWidth = static_cast<DWORD>(cx);
    dm.dmPelsHeight = static_cast<DWORD>(cy);
    return ::ChangeDisplaySettingsExW(nullptr, &dm, nullptr, CDS_FULLSCREEN, nullptr) ==
               DISP_CHANGE_SUCCESSFUL &&
           ::GetSystemMetrics(SM_CXSCREEN) == cx && ::GetSystemMetrics(SM_CYSCREEN) == cy;
}

void RestoreDisplaySize() { ::ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr); }

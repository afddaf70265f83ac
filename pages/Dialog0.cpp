#include "Dialog0.h"

#include "resource.h"

#include <string>

namespace {

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kAutostartValue[] = "HKSomnavel";
const wchar_t kAutostartValueW[] = L"HKSomnavel";

// Opens the Run key, creating it when it does not exist.
bool OpenRunKey(REGSAM samDesired, HKEY* phKey) {
    return ::RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                             samDesired, nullptr, phKey, nullptr) == ERROR_SUCCESS;
}

// A value counts as an autostart entry when it holds data, whatever its type, except a text
// that is empty: that starts nothing.
bool IsAutostartEntry(LONG lResult, DWORD dwType, const BYTE* pData, DWORD dwSize) {
    if (lResult == ERROR_MORE_DATA)
        return true; // longer than the buffer, so not empty
    if (lResult != ERROR_SUCCESS || dwSize == 0)
        return false;
    const bool bText = dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ;
    return !(bText && pData[0] == '\0');
}

// What the Run value must hold to start this program at logon: its full path, quoted so that
// no folder name with spaces in it can be taken for another program. The path is asked for in
// UTF-16, so that a folder name outside the ANSI code page survives; the program takes no
// arguments. Empty if the path cannot be had whole.
std::wstring AutostartCommand() {
    std::wstring strPath(MAX_PATH, L'\0');
    for (;;) {
        const DWORD dwLen =
            ::GetModuleFileNameW(nullptr, &strPath[0], static_cast<DWORD>(strPath.size()));
        if (dwLen == 0)
            return std::wstring();
        if (dwLen < strPath.size()) {
            strPath.resize(dwLen);
            break;
        }
        if (strPath.size() >= 32768)
            return std::wstring(); // cut off even at the longest path there is
        strPath.resize(strPath.size() * 2);
    }
    return L"\"" + strPath + L"\"";
}

// Stores or deletes the Run value; true when the registry now holds what was asked for.
bool WriteAutostart(bool bOn) {
    HKEY hKey;
    if (!OpenRunKey(KEY_WRITE, &hKey))
        return false;
    bool bDone;
    if (bOn) {
        const std::wstring strCommand = AutostartCommand();
        bDone = !strCommand.empty() &&
                ::RegSetValueExW(hKey, kAutostartValueW, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(strCommand.c_str()),
                                 static_cast<DWORD>((strCommand.size() + 1) * sizeof(wchar_t))) ==
                    ERROR_SUCCESS;
    } else {
        // A value that is already gone is what was asked for.
        const LONG lResult = ::RegDeleteValueA(hKey, kAutostartValue);
        bDone = lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND;
    }
    ::RegCloseKey(hKey);
    return bDone;
}

} // namespace

BEGIN_MESSAGE_MAP(Dialog0, CDialog)
    ON_BN_CLICKED(IDC_AUTOSTART, &Dialog0::OnBnClickedAutostart)
    ON_WM_CREATE()
END_MESSAGE_MAP()

Dialog0::Dialog0(CWnd* pParent) : CDialog(IDD_PAGE_BASIC, pParent) {}

int Dialog0::OnCreate(LPCREATESTRUCTA /*lpCreateStruct*/) { return Default() == -1 ? -1 : 0; }

BOOL Dialog0::OnInitDialog() {
    CDialog::OnInitDialog();
    HKEY hKey;
    if (OpenRunKey(KEY_READ, &hKey)) {
        BYTE data[256];
        DWORD dwSize = sizeof data;
        DWORD dwType = 0;
        const LONG lResult =
            ::RegQueryValueExA(hKey, kAutostartValue, nullptr, &dwType, data, &dwSize);
        ::RegCloseKey(hKey);
        if (IsAutostartEntry(lResult, dwType, data, dwSize))
            CheckDlgButton(IDC_AUTOSTART, BST_CHECKED);
    }
    return FALSE;
}

// The box has already been toggled by the system; it keeps the new state only if the registry
// took it, so that it always tells what the next logon will do.
void Dialog0::OnBnClickedAutostart() {
    const bool bOn = IsDlgButtonChecked(IDC_AUTOSTART) == BST_CHECKED;
    if (!WriteAutostart(bOn))
        CheckDlgButton(IDC_AUTOSTART, bOn ? BST_UNCHECKED : BST_CHECKED);
}

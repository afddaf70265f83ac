#include "Dialog0.h"

#include "resource.h"

namespace {

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kAutostartValue[] = "HKSomnavel";

// Opens the Run key, creating it when it does not exist.
bool OpenRunKey(REGSAM samDesired, HKEY* phKey) {
    return ::RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                             samDesired, nullptr, phKey, nullptr) == ERROR_SUCCESS;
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
        // Any non-empty data counts, whatever its type or length.
        if ((lResult == ERROR_SUCCESS || lResult == ERROR_MORE_DATA) && dwSize > 0)
            CheckDlgButton(IDC_AUTOSTART, BST_CHECKED);
    }
    return FALSE;
}

void Dialog0::OnBnClickedAutostart() {
    HKEY hKey;
    if (!OpenRunKey(KEY_WRITE, &hKey))
        return;
    if (IsDlgButtonChecked(IDC_AUTOSTART)) {
        LPCSTR pszCommandLine = ::GetCommandLineA();
        ::RegSetValueExA(hKey, kAutostartValue, 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(pszCommandLine),
                         static_cast<DWORD>(::lstrlenA(pszCommandLine) + 1));
    } else {
        ::RegDeleteValueA(hKey, kAutostartValue);
    }
    ::RegCloseKey(hKey);
}

#include "AutostartEntry.h"

#include "AutostartCommand.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kAutostartValue[] = L"HKSomnavel";
// Task Manager's startup list keeps here, under the Run value's name, whether the user let the
// entry start: a REG_BINARY whose first byte is odd (03, 07) when disabled, even (02, 06) when
// enabled, then a time stamp. Windows keeps a disabled Run value but does not start it.
const wchar_t kApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// Opens the Run key, creating it when it does not exist.
bool OpenRunKey(REGSAM samDesired, HKEY* phKey) {
    return ::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                             samDesired, nullptr, phKey, nullptr) == ERROR_SUCCESS;
}

// A value counts as an autostart entry when it holds data, whatever its type, except a text
// that is empty: that starts nothing. Texts come as UTF-16.
bool IsAutostartEntry(LONG lResult, DWORD dwType, const BYTE* pData, DWORD dwSize) {
    if (lResult == ERROR_MORE_DATA)
        return true; // longer than the buffer, so not empty
    if (lResult != ERROR_SUCCESS || dwSize == 0)
        return false;
    const bool bText = dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ;
    return !(bText && (dwSize < sizeof(WCHAR) || (pData[0] == 0 && pData[1] == 0)));
}

// True if the Run key holds an autostart entry. The first bytes tell whether a text is empty.
bool HasRunValue() {
    HKEY hKey;
    if (!OpenRunKey(KEY_READ, &hKey))
        return false;
    BYTE data[256];
    DWORD dwSize = sizeof data;
    DWORD dwType = 0;
    const LONG lResult = ::RegQueryValueExW(hKey, kAutostartValue, nullptr, &dwType, data, &dwSize);
    ::RegCloseKey(hKey);
    return IsAutostartEntry(lResult, dwType, data, dwSize);
}

// True if Task Manager's startup list has the entry disabled. Only a mark written as Windows
// writes it counts: a binary value whose first byte is odd, whatever its length (Windows' is 12
// bytes). Anything else, or nothing that can be read, leaves the Run value to say what happens
// at logon.
bool IsDisabledByUser() {
    HKEY hKey;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kApprovedKey, 0, KEY_QUERY_VALUE, &hKey) !=
        ERROR_SUCCESS)
        return false;
    // The size first, then the bytes: a value that changes in between is not read.
    DWORD dwType = REG_NONE;
    DWORD dwSize = 0;
    LONG lResult = ::RegQueryValueExW(hKey, kAutostartValue, nullptr, &dwType, nullptr, &dwSize);
    std::vector<BYTE> vecData;
    if (lResult == ERROR_SUCCESS && dwType == REG_BINARY && dwSize >= 1) {
        vecData.resize(dwSize);
        lResult =
            ::RegQueryValueExW(hKey, kAutostartValue, nullptr, &dwType, vecData.data(), &dwSize);
    }
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS && dwType == REG_BINARY && dwSize >= 1 && (vecData[0] & 1);
}

// Takes the program's entry out of Task Manager's startup list, so that Windows starts the Run
// value again; true when nothing there keeps it from starting. A missing key or value is
// success, and so is a mark that cannot be removed but does not disable the entry.
bool ClearDisabledMark() {
    HKEY hKey;
    LONG lResult = ::RegOpenKeyExW(HKEY_CURRENT_USER, kApprovedKey, 0, KEY_SET_VALUE, &hKey);
    if (lResult == ERROR_FILE_NOT_FOUND)
        return true;
    if (lResult == ERROR_SUCCESS) {
        lResult = ::RegDeleteValueW(hKey, kAutostartValue);
        ::RegCloseKey(hKey);
        if (lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND)
            return true;
    }
    return !IsDisabledByUser();
}

} // namespace

bool IsAutostartOn() { return HasRunValue() && !IsDisabledByUser(); }

bool WriteAutostart(bool bOn) {
    HKEY hKey;
    if (!OpenRunKey(KEY_WRITE, &hKey))
        return false;
    bool bDone;
    if (bOn) {
        const std::wstring strCommand = AutostartCommand();
        bDone = !strCommand.empty() &&
                ::RegSetValueExW(hKey, kAutostartValue, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(strCommand.c_str()),
                                 static_cast<DWORD>((strCommand.size() + 1) * sizeof(wchar_t))) ==
                    ERROR_SUCCESS;
    } else {
        // A value that is already gone is what was asked for.
        const LONG lResult = ::RegDeleteValueW(hKey, kAutostartValue);
        bDone = lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND;
    }
    ::RegCloseKey(hKey);
    // A stored value whose mark stays is left in place: Task Manager then lists the program as
    // disabled, where the user can enable it, and the box, unchecked, says it will not start.
    return bDone && (!bOn || ClearDisabledMark());
}

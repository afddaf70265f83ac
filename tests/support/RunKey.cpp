#include "RunKey.h"

const char RUN_KEY_PATH[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char AUTOSTART_VALUE[] = "HKSomnavel";
const char STARTUP_APPROVED_KEY_PATH[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

namespace {

class CKey {
public:
    explicit CKey(bool bCreate, const char* pszPath = RUN_KEY_PATH) {
        if (bCreate)
            ::RegCreateKeyExA(HKEY_CURRENT_USER, pszPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &m_hKey, nullptr);
        else if (::RegOpenKeyExA(HKEY_CURRENT_USER, pszPath, 0, KEY_ALL_ACCESS, &m_hKey) !=
                 ERROR_SUCCESS)
            m_hKey = nullptr;
    }
    ~CKey() {
        if (m_hKey)
            ::RegCloseKey(m_hKey);
    }
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

void WriteValue(HKEY hKey, const RegistryValue& value) {
    ::RegSetValueExA(hKey, value.strName.c_str(), 0, value.nType,
                     reinterpret_cast<const BYTE*>(value.strData.data()),
                     static_cast<DWORD>(value.strData.size()));
}

bool ReadValue(const char* pszPath, RegistryValue& value) {
    CKey key(false, pszPath);
    if (!key.Get())
        return false;
    BYTE data[4096];
    DWORD nSize = sizeof data;
    DWORD nType = REG_NONE;
    if (::RegQueryValueExA(key.Get(), AUTOSTART_VALUE, nullptr, &nType, data, &nSize) !=
        ERROR_SUCCESS)
        return false;
    value = RegistryValue{AUTOSTART_VALUE, nType,
                          std::string(reinterpret_cast<const char*>(data), nSize)};
    return true;
}

} // namespace

bool RunKeyExists() { return CKey(false).Get() != nullptr; }

void DeleteRunKey() { ::RegDeleteKeyA(HKEY_CURRENT_USER, RUN_KEY_PATH); }

void SetAutostartValue(DWORD nType, const std::string& strData) {
    CKey key(true);
    WriteValue(key.Get(), RegistryValue{AUTOSTART_VALUE, nType, strData});
}

void SetAutostartValueW(DWORD nType, const std::string& strData) {
    CKey key(true);
    ::RegSetValueExW(key.Get(), L"HKSomnavel", 0, nType,
                     reinterpret_cast<const BYTE*>(strData.data()),
                     static_cast<DWORD>(strData.size()));
}

void DeleteAutostartValue() {
    CKey key(false);
    if (key.Get())
        ::RegDeleteValueA(key.Get(), AUTOSTART_VALUE);
}

bool ReadAutostartValue(RegistryValue& value) { return ReadValue(RUN_KEY_PATH, value); }

bool ReadAutostartValueW(RegistryValue& value) {
    CKey key(false);
    if (!key.Get())
        return false;
    BYTE data[4096];
    DWORD nSize = sizeof data;
    DWORD nType = REG_NONE;
    if (::RegQueryValueExW(key.Get(), L"HKSomnavel", nullptr, &nType, data, &nSize) !=
        ERROR_SUCCESS)
        return false;
    value = RegistryValue{AUTOSTART_VALUE, nType,
                          std::string(reinterpret_cast<const char*>(data), nSize)};
    return true;
}

void SetStartupMark(DWORD nType, const std::string& strData) {
    CKey key(true, STARTUP_APPROVED_KEY_PATH);
    WriteValue(key.Get(), RegistryValue{AUTOSTART_VALUE, nType, strData});
}

std::string StartupMarkBytes(BYTE nState) {
    // A FILETIME as Task Manager writes it: when the user last switched the entry.
    const BYTE bytes[12] = {nState, 0, 0, 0, 0x80, 0x3E, 0x5C, 0x21, 0x9B, 0x4A, 0xDA, 0x01};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void DeleteStartupMark() {
    CKey key(false, STARTUP_APPROVED_KEY_PATH);
    if (key.Get())
        ::RegDeleteValueA(key.Get(), AUTOSTART_VALUE);
}

bool ReadStartupMark(RegistryValue& value) { return ReadValue(STARTUP_APPROVED_KEY_PATH, value); }

CKeyGuard::CKeyGuard(const char* pszPath) : m_pszPath(pszPath) {
    CKey key(false, m_pszPath);
    m_bExisted = key.Get() != nullptr;
    if (!m_bExisted)
        return;
    for (DWORD nIndex = 0;; ++nIndex) {
        char szName[16384];
        DWORD nNameSize = sizeof szName;
        BYTE data[65536];
        DWORD nSize = sizeof data;
        DWORD nType = REG_NONE;
        if (::RegEnumValueA(key.Get(), nIndex, szName, &nNameSize, nullptr, &nType, data, &nSize) !=
            ERROR_SUCCESS)
            break;
        m_vecValues.push_back(
            RegistryValue{szName, nType, std::string(reinterpret_cast<const char*>(data), nSize)});
    }
}

CKeyGuard::~CKeyGuard() {
    ::RegDeleteKeyA(HKEY_CURRENT_USER, m_pszPath);
    if (!m_bExisted)
        return;
    CKey key(true, m_pszPath);
    for (const RegistryValue& value : m_vecValues)
        WriteValue(key.Get(), value);
}

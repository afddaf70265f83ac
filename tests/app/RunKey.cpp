#include "RunKey.h"

const char RUN_KEY_PATH[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char AUTOSTART_VALUE[] = "HKSomnavel";

namespace {

class CKey {
public:
    explicit CKey(bool bCreate) {
        if (bCreate)
            ::RegCreateKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &m_hKey, nullptr);
        else if (::RegOpenKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_ALL_ACCESS, &m_hKey) !=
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

// The size passed leaves out the null that std::string keeps after its data, so a terminator
// counts only if strData holds one itself.
void WriteValue(HKEY hKey, const RegistryValue& value) {
    ::RegSetValueExA(hKey, value.strName.c_str(), 0, value.nType,
                     reinterpret_cast<const BYTE*>(value.strData.data()),
                     static_cast<DWORD>(value.strData.size()));
}

} // namespace

bool RunKeyExists() { return CKey(false).Get() != nullptr; }

void DeleteRunKey() { ::RegDeleteKeyA(HKEY_CURRENT_USER, RUN_KEY_PATH); }

void SetAutostartValue(DWORD nType, const std::string& strData) {
    CKey key(true);
    WriteValue(key.Get(), RegistryValue{AUTOSTART_VALUE, nType, strData});
}

// For string types strData must hold UTF-16 bytes: one character and its terminator make 4 bytes.
// The A call would convert from the ANSI code page instead.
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

bool ReadAutostartValue(RegistryValue& value) {
    CKey key(false);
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

// String data comes back as UTF-16 bytes, two for each code unit, not as narrow text.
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

CRunKeyGuard::CRunKeyGuard() {
    CKey key(false);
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

CRunKeyGuard::~CRunKeyGuard() {
    DeleteRunKey();
    if (!m_bExisted)
        return;
    CKey key(true);
    for (const RegistryValue& value : m_vecValues)
        WriteValue(key.Get(), value);
}

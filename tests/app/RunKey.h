// The current user's Run key, where the program keeps its autostart entry.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

extern const char RUN_KEY_PATH[];
extern const char AUTOSTART_VALUE[];

struct RegistryValue {
    std::string strName;
    DWORD nType = REG_NONE;
    std::string strData;
};

bool RunKeyExists();
void DeleteRunKey();
// Sets the autostart value with exactly these bytes (creating the key if needed).
void SetAutostartValue(DWORD nType, const std::string& strData);
// The same through the UTF-16 call: a text value's bytes are stored as given.
void SetAutostartValueW(DWORD nType, const std::string& strData);
void DeleteAutostartValue();
// The autostart value, or false when there is none.
bool ReadAutostartValue(RegistryValue& value);
// The autostart value read through the UTF-16 call: a text comes back as UTF-16 bytes.
bool ReadAutostartValueW(RegistryValue& value);

// Remembers the Run key as it was and puts it back when it goes out of scope.
class CRunKeyGuard {
public:
    CRunKeyGuard();
    ~CRunKeyGuard();
    CRunKeyGuard(const CRunKeyGuard&) = delete;
    CRunKeyGuard& operator=(const CRunKeyGuard&) = delete;

private:
    bool m_bExisted = false;
    std::vector<RegistryValue> m_vecValues;
};

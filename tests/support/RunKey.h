// The current user's Run key, where the program keeps its autostart entry, and Task Manager's
// startup list beside it, which can keep that entry from starting.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

extern const char RUN_KEY_PATH[];
extern const char AUTOSTART_VALUE[];
extern const char STARTUP_APPROVED_KEY_PATH[];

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

// Task Manager's mark for the autostart entry, named like it: Windows writes 12 bytes, the first
// odd when the user disabled the entry. Set with exactly these bytes (creating the key).
void SetStartupMark(DWORD nType, const std::string& strData);
// Windows' own 12-byte mark: nState (2 or 6 enabled, 3 or 7 disabled) and a time stamp.
std::string StartupMarkBytes(BYTE nState);
void DeleteStartupMark();
bool ReadStartupMark(RegistryValue& value);

// Remembers a key of the current user as it was and puts it back when it goes out of scope.
class CKeyGuard {
public:
    explicit CKeyGuard(const char* pszPath);
    ~CKeyGuard();
    CKeyGuard(const CKeyGuard&) = delete;
    CKeyGuard& operator=(const CKeyGuard&) = delete;

private:
    const char* m_pszPath;
    bool m_bExisted = false;
    std::vector<RegistryValue> m_vecValues;
};

// The Run key and Task Manager's startup list, put back as they were.
class CRunKeyGuard {
public:
    CRunKeyGuard() : m_run(RUN_KEY_PATH), m_approved(STARTUP_APPROVED_KEY_PATH) {}

private:
    CKeyGuard m_run;
    CKeyGuard m_approved;
};

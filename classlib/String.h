// Texts. The program holds the texts it shows as byte strings in code page 936 (GBK), whatever
// the system's ANSI code page is; the system gets and gives them as UTF-16. The conversions
// below are the only place where the two meet, and they always name code page 936: the system's
// own code page (1252 on an English Windows, 65001 with the UTF-8 option) would turn the Chinese
// texts into garbage. What is no such text is made in UTF-16 and never passes through GBK: the
// program's own path in the Run command (a path may hold characters that GBK does not have),
// the user's SID in the session object's name, and the digits of a number, which data exchange
// widens itself (they are ASCII in every code page).
#pragma once

#include <windows.h>

#include <string>

// The code page of every byte string of the program.
constexpr UINT CP_PROGRAM = 936;

// A program text converted to UTF-16 for one call: on the stack up to 255 characters, so that
// the texts written at every tick cost no allocation.
class CWideText {
public:
    explicit CWideText(const char* psz);
    explicit CWideText(const std::string& str) : CWideText(str.c_str()) {}
    CWideText(const CWideText&) = delete;
    CWideText& operator=(const CWideText&) = delete;

    operator LPCWSTR() const { return m_psz; }
    LPCWSTR Get() const { return m_psz; }

private:
    WCHAR m_szShort[256];
    std::wstring m_strLong;
    LPCWSTR m_psz = m_szShort;
};

// A UTF-16 text as a program text; characters that GBK lacks become '?'.
std::string AfxNarrowText(LPCWSTR pwsz, int nLen = -1);

// Copies a program text into a fixed UTF-16 field of nChars characters, NUL included. The
// caller fits the text first: a GBK text of fewer than nChars bytes always fits, since no GBK
// character takes more than one UTF-16 unit.
void AfxCopyWideField(WCHAR* pField, int nChars, const std::string& str);

// A byte string in the program's code page.
class CString {
public:
    CString() = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    const std::string& Str() const { return m_str; }

    // Loads a string resource (UTF-16) of the program and converts it to the program's code
    // page.
    BOOL LoadString(UINT nID);

private:
    std::string m_str;
};

// A byte string in the ANSI code page (936 for this program).
#pragma once

#include <windows.h>

#include <string>

class CString {
public:
    CString() = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}
    CString(const std::string& str) : m_str(str) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    operator const char*() const { return m_str.c_str(); }
    const std::string& Str() const { return m_str; }

    // Loads a string resource (UTF-16) of the program and converts it to the ANSI code page.
    BOOL LoadString(UINT nID);

    CString& operator+=(const CString& s) {
        m_str += s.m_str;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.m_str + b.m_str);
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }

private:
    std::string m_str;
};

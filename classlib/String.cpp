#include "String.h"

#include "WinApp.h"

CWideText::CWideText(const char* psz) {
    m_szShort[0] = L'\0';
    if (!psz || !*psz)
        return;
    if (::MultiByteToWideChar(CP_PROGRAM, 0, psz, -1, m_szShort, 256) > 0)
        return;
    const int nChars = ::MultiByteToWideChar(CP_PROGRAM, 0, psz, -1, nullptr, 0);
    if (nChars <= 0) {
        m_szShort[0] = L'\0';
        return;
    }
    m_strLong.assign(static_cast<size_t>(nChars), L'\0');
    ::MultiByteToWideChar(CP_PROGRAM, 0, psz, -1, &m_strLong[0], nChars);
    m_psz = m_strLong.c_str();
}

std::string AfxNarrowText(LPCWSTR pwsz, int nLen) {
    if (!pwsz || nLen == 0)
        return std::string();
    const int nBytes =
        ::WideCharToMultiByte(CP_PROGRAM, 0, pwsz, nLen, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
        return std::string();
    std::string str(static_cast<size_t>(nBytes), '\0');
    ::WideCharToMultiByte(CP_PROGRAM, 0, pwsz, nLen, &str[0], nBytes, nullptr, nullptr);
    if (nLen < 0)
        str.pop_back(); // the NUL that a length of -1 takes along
    return str;
}

void AfxCopyWideField(WCHAR* pField, int nChars, const std::string& str) {
    const int nGot = ::MultiByteToWideChar(CP_PROGRAM, 0, str.c_str(), static_cast<int>(str.size()),
                                           pField, nChars - 1);
    pField[nGot > 0 ? nGot : 0] = L'\0';
}

BOOL CString::LoadString(UINT nID) {
    const WCHAR* pwch = nullptr;
    // With a buffer size of 0 the call hands back a read-only pointer into the resource.
    const int nLen = ::LoadStringW(AfxGetInstanceHandle(), nID, reinterpret_cast<LPWSTR>(&pwch), 0);
    if (nLen <= 0 || !pwch) {
        m_str.clear();
        return FALSE;
    }
    m_str = AfxNarrowText(pwch, nLen);
    return TRUE;
}

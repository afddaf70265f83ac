#include "String.h"

BOOL CString::LoadString(UINT nID) {
    const WCHAR* pwch = nullptr;
    // With a buffer size of 0 the call hands back a read-only pointer into the resource.
    const int nLen =
        LoadStringW(GetModuleHandleA(nullptr), nID, reinterpret_cast<LPWSTR>(&pwch), 0);
    if (nLen <= 0 || !pwch) {
        m_str.clear();
        return FALSE;
    }
    const int nBytes = WideCharToMultiByte(CP_ACP, 0, pwch, nLen, nullptr, 0, nullptr, nullptr);
    m_str.assign(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, pwch, nLen, &m_str[0], nBytes, nullptr, nullptr);
    return TRUE;
}

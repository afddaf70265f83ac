#include "WindowQuery.h"

#include <cstdio>

namespace {

struct WindowSearch {
    DWORD nProcessId;
    const char* pszClass;
    std::vector<HWND> vecFound;
};

BOOL CALLBACK CollectTopLevel(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<WindowSearch*>(lParam);
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    if (nProcessId == pSearch->nProcessId && ClassNameOf(hWnd) == pSearch->pszClass)
        pSearch->vecFound.push_back(hWnd);
    return TRUE;
}

} // namespace

std::vector<HWND> FindTopLevelWindows(DWORD nProcessId, const char* pszClass) {
    WindowSearch search{nProcessId, pszClass, {}};
    ::EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.vecFound;
}

std::vector<HWND> FindChildWindows(HWND hParent, const char* pszClass) {
    std::vector<HWND> vecFound;
    for (HWND hChild = ::FindWindowExA(hParent, nullptr, pszClass, nullptr); hChild;
         hChild = ::FindWindowExA(hParent, hChild, pszClass, nullptr))
        vecFound.push_back(hChild);
    return vecFound;
}

std::string ReadText(HWND hWnd) {
    char szText[1024] = "";
    DWORD_PTR nResult = 0;
    if (!::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof szText, reinterpret_cast<LPARAM>(szText),
                               SMTO_ABORTIFHUNG, 5000, &nResult))
        return "<no answer>";
    return std::string(szText, nResult < sizeof szText ? nResult : sizeof szText - 1);
}

std::string HexBytes(const std::string& strBytes) {
    std::string strHex;
    for (unsigned char c : strBytes) {
        char szByte[4];
        std::snprintf(szByte, sizeof szByte, "%02X ", c);
        strHex += szByte;
    }
    if (!strHex.empty())
        strHex.pop_back();
    return strHex;
}

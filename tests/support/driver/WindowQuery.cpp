#include "WindowQuery.h"

#include <cstdio>
#include <cwchar>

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

struct TitleSearch {
    const wchar_t* pszPrefix;
    std::vector<DWORD> vecPassedOver;
    HWND hFound;
};

BOOL CALLBACK FindByTitle(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<TitleSearch*>(lParam);
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    for (DWORD nPassedOver : pSearch->vecPassedOver)
        if (nProcessId == nPassedOver)
            return TRUE;
    // A tool window is no program's main window, and may carry its title: the countdown
    // notice shows the caption's text.
    if (::GetWindowLongPtrW(hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
        return TRUE;
    WCHAR szTitle[64] = L"";
    ::GetWindowTextW(hWnd, szTitle, 64);
    if (std::wcsncmp(szTitle, pSearch->pszPrefix, std::wcslen(pSearch->pszPrefix)) != 0)
        return TRUE;
    pSearch->hFound = hWnd;
    return FALSE;
}

} // namespace

HWND FindProgramWindow(const wchar_t* pszTitlePrefix, DWORD nTimeoutMs) {
    // This process too: a stand-in tray of its own is a shell tray window as well.
    TitleSearch search{pszTitlePrefix, {::GetCurrentProcessId()}, nullptr};
    for (HWND hTray = ::FindWindowExA(nullptr, nullptr, "Shell_TrayWnd", nullptr); hTray;
         hTray = ::FindWindowExA(nullptr, hTray, "Shell_TrayWnd", nullptr)) {
        DWORD nShell = 0;
        ::GetWindowThreadProcessId(hTray, &nShell);
        search.vecPassedOver.push_back(nShell);
    }
    PollUntil(
        [&] {
            ::EnumWindows(FindByTitle, reinterpret_cast<LPARAM>(&search));
            return search.hFound != nullptr;
        },
        nTimeoutMs);
    return search.hFound;
}

void RoundTrip(HWND hWnd) {
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &nResult);
}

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

std::wstring ReadText(HWND hWnd) {
    WCHAR szText[1024] = L"";
    DWORD_PTR nResult = 0;
    if (!::SendMessageTimeoutW(hWnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(szText),
                               SMTO_ABORTIFHUNG, 5000, &nResult))
        return L"<no answer>";
    return std::wstring(szText, nResult < 1024 ? nResult : 1023);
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

HWND TopLevelAt(POINT pt) { return ::GetAncestor(::WindowFromPoint(pt), GA_ROOT); }

std::vector<DWORD> CaptureScreen(const RECT& rc) {
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    std::vector<DWORD> vecPixels(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));
    if (vecPixels.empty())
        return vecPixels;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMemory = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, nWidth, nHeight);
    HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
    ::BitBlt(hMemory, 0, 0, nWidth, nHeight, hScreen, rc.left, rc.top, SRCCOPY);
    ::SelectObject(hMemory, hOld);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    ::GetDIBits(hMemory, hBitmap, 0, static_cast<UINT>(nHeight), vecPixels.data(), &bmi,
                DIB_RGB_COLORS);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemory);
    ::ReleaseDC(nullptr, hScreen);
    return vecPixels;
}

#include "ProgramDrive.h"

#include <cstdio>
#include <cstring>

const char kSomnavel[] = "Somnavel - ";

namespace {

struct Search {
    const char* pszTitlePrefix;
    // The shell's and a stand-in's (a measurement may put one in front of the shell's).
    DWORD nShellProcessIds[4];
    HWND hFound;
};

// The shell's tooltip windows carry the tooltip, which starts like the program's title.
BOOL CALLBACK FindByTitle(HWND hWnd, LPARAM lParam) {
    Search& search = *reinterpret_cast<Search*>(lParam);
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    for (DWORD nShell : search.nShellProcessIds)
        if (nShell != 0 && nProcessId == nShell)
            return TRUE;
    char szTitle[64] = "";
    ::GetWindowTextA(hWnd, szTitle, sizeof szTitle);
    if (std::strncmp(szTitle, search.pszTitlePrefix, std::strlen(search.pszTitlePrefix)) != 0)
        return TRUE;
    search.hFound = hWnd;
    return FALSE;
}

} // namespace

HWND FindProgram(const char* pszTitlePrefix) {
    Search search{pszTitlePrefix, {}, nullptr};
    HWND hTray = nullptr;
    for (DWORD& nShell : search.nShellProcessIds) {
        hTray = ::FindWindowExA(nullptr, hTray, "Shell_TrayWnd", nullptr);
        if (!hTray)
            break;
        ::GetWindowThreadProcessId(hTray, &nShell);
    }
    for (int nTry = 0; nTry < 100 && !search.hFound; ++nTry) {
        ::EnumWindows(FindByTitle, reinterpret_cast<LPARAM>(&search));
        if (!search.hFound)
            ::Sleep(100);
    }
    return search.hFound;
}

// A message sent after posted messages and input returns once the program has handled them:
// low-level hooks are called through messages sent to the hooking thread, in order.
void RoundTrip(HWND hWnd) {
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &nResult);
}

void MouseMove(int nDx) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    input.mi.dx = nDx;
    ::SendInput(1, &input, sizeof input);
}

// Seconds left by the caption's "[hh:mm:ss]", -1 when it shows none.
int CaptionSeconds(HWND hMain) {
    char szTitle[128] = "";
    ::GetWindowTextA(hMain, szTitle, sizeof szTitle);
    const char* pszClock = std::strrchr(szTitle, '[');
    int h = 0, m = 0, s = 0;
    if (!pszClock || std::sscanf(pszClock, "[%d:%d:%d]", &h, &m, &s) != 3)
        return -1;
    return h * 3600 + m * 60 + s;
}

// Posts one batch of up to three ticks after one input (the input grants three). A message
// sent afterwards would be handled before the posted ones, so the batch counts as handled once
// the caption shows the count down by as many seconds (the program's own timer only takes it
// further down).
void PostTicks(HWND hMain, int nTicks, int nMove) {
    MouseMove(nMove);
    RoundTrip(hMain);
    const int nBefore = CaptionSeconds(hMain);
    for (int i = 0; i < nTicks; ++i)
        ::PostMessageA(hMain, WM_TIMER, 1, 0);
    if (nBefore < 0)
        return RoundTrip(hMain);
    const int nExpected = nBefore - nTicks > 0 ? nBefore - nTicks : 0;
    for (int nWaited = 0; nWaited < 5000; ++nWaited) {
        const int nNow = CaptionSeconds(hMain);
        if (nNow >= 0 && nNow <= nExpected)
            return;
        ::Sleep(1);
    }
}

void Ticks(HWND hMain, int nTicks) {
    for (int nPosted = 0; nPosted < nTicks; nPosted += 3)
        PostTicks(hMain, nTicks - nPosted < 3 ? nTicks - nPosted : 3, nPosted % 2 == 0 ? 1 : -1);
}

int Countdown(HWND hMain, int nTarget) {
    int nPosted = 0;
    for (int nLeft = CaptionSeconds(hMain); nLeft < 0 || nLeft > nTarget;
         nLeft = CaptionSeconds(hMain)) {
        // No more ticks than needed: the final seconds count down without input.
        const int nBatch = nLeft < 0 ? 1 : (nLeft - nTarget < 3 ? nLeft - nTarget : 3);
        PostTicks(hMain, nBatch, nPosted % 2 == 0 ? 1 : -1);
        nPosted += nBatch;
    }
    return nPosted;
}

namespace {

struct RestSearch {
    DWORD nProcessId;
    HWND hMain;
    HWND hFound;
};

BOOL CALLBACK FindRestScreen(HWND hWnd, LPARAM lParam) {
    RestSearch& search = *reinterpret_cast<RestSearch*>(lParam);
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    if (nProcessId != search.nProcessId || hWnd == search.hMain || !::IsWindowVisible(hWnd) ||
        !(::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST))
        return TRUE;
    search.hFound = hWnd;
    return FALSE;
}

} // namespace

HWND RestScreen(HWND hMain) {
    RestSearch search{0, hMain, nullptr};
    ::GetWindowThreadProcessId(hMain, &search.nProcessId);
    ::EnumWindows(FindRestScreen, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

bool WaitRest(HWND hMain, bool bUp, int nTimeoutMs) {
    for (int nWaited = 0; nWaited < nTimeoutMs; nWaited += 50) {
        if ((RestScreen(hMain) != nullptr) == bUp)
            return true;
        ::Sleep(50);
    }
    return false;
}

bool EndRest(HWND hMain) {
    const HWND hRest = RestScreen(hMain);
    if (!hRest)
        return false;
    for (int i = 0; i < 60; ++i)
        ::PostMessageA(hRest, WM_TIMER, 1, 0);
    RoundTrip(hRest);
    ::PostMessageA(::GetDlgItem(hRest, IDOK), BM_CLICK, 0, 0);
    return WaitRest(hMain, false, 10000);
}

bool WaitEnd(DWORD nProcessId) {
    const HANDLE hProcess = ::OpenProcess(SYNCHRONIZE, FALSE, nProcessId);
    const bool bEnded = hProcess && ::WaitForSingleObject(hProcess, 10000) == WAIT_OBJECT_0;
    if (hProcess)
        ::CloseHandle(hProcess);
    return bEnded;
}

bool EndProgram(HWND hMain) {
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hMain, &nProcessId);
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    return WaitEnd(nProcessId);
}

namespace {

// Wine's X11 driver shows the notification area, without a tray of the desktop's own, in one
// window with a child window per icon.
BOOL CALLBACK CountIcon(HWND hWnd, LPARAM lParam) {
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (std::strcmp(szClass, "__winex11_tray_icon") == 0)
        ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

} // namespace

int TrayIcons() {
    const HWND hTray = ::FindWindowA("__winex11_standalone_tray", nullptr);
    int nIcons = 0;
    if (hTray)
        ::EnumChildWindows(hTray, CountIcon, reinterpret_cast<LPARAM>(&nIcons));
    return nIcons;
}

double Milliseconds(const LARGE_INTEGER& t0, const LARGE_INTEGER& t1) {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(t1.QuadPart - t0.QuadPart) * 1000.0 /
           static_cast<double>(f.QuadPart);
}

bool HideProgram(HWND hMain) {
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutA(::GetDlgItem(hMain, IDOK), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &nResult);
    return !::IsWindowVisible(hMain);
}

void ParkPointer() {
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
}

void ClickOn(HWND hWnd) {
    RECT rc{};
    ::GetWindowRect(hWnd, &rc);
    const LONG x = (rc.left + rc.right) / 2;
    const LONG y = (rc.top + rc.bottom) / 2;
    ::SetCursorPos(x, y);
    // Each button event carries the point too: a pointer motion still on its way from the
    // display could otherwise move the pointer away between them.
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = (x * 65536 + cx - 1) / cx;
    input.mi.dy = (y * 65536 + cy - 1) / cy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &input, sizeof input);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &input, sizeof input);
}

// The floor of Somnavel's own design: a bare program that makes exactly the platform calls the
// program's timers must make, and nothing around them. scripts/bench measures Somnavel.exe
// beside it, so that what the program adds can be told from what its design costs.
//   - At start only what it takes to show one tray icon: a hidden dialog window to own it, a
//     system icon, Shell_NotifyIconW(NIM_ADD). Then a hidden page with an edit control in the
//     program's page font (Floor.rc), the two low-level input hooks (one store, chain on) and
//     the timers.
//   - Each second (timer 1): the system's last-input time (the check for hooks the system
//     removed), the text of the edit control, the program's name from the string table (the
//     program loads its title anew for every caption and tooltip), one tray record with the
//     tooltip, the caption of the hidden dialog. The texts change every second, like a countdown.
//   - Each 100 ms while blinking (timer 2): one tray record, the icon changed.
//   - Each second while blinking, after the caption: the countdown notice, a small topmost
//     window that is never activated and lets clicks through, made at start in the page's font:
//     its text (the tooltip's), the work area and the display's size, its place (SetWindowPos,
//     shown); it paints its text anew, centred, as the program's does.
// Texts go through the W calls, as the program's do; a text control measures and draws its
// text in its own font, which is why the edits come from templates in the program's fonts.
//   floor.exe [work | blink | rest | exit]
//     work   the one-second timer only (default)
//     blink  both timers and the countdown notice, as in the last seconds of a work period
//     rest   as during a rest: the one-second timer of the main window reads the last-input
//            time and installs the keyboard hook that swallows every key anew (the new one
//            first, the last-input time, then the old one out); a black full-screen topmost
//            dialog in the rest screen's font with an edit control written each second, after
//            which the rest screen looks for windows of other programs above it, and the
//            100 ms timer
//     exit   ends at once: the cost of starting a program at all
// WM_CLOSE (or the end of the message loop) removes the icon and the hooks.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

// Floor.rc
constexpr int IDD_FLOOR_PAGE = 100;
constexpr int IDD_FLOOR_REST = 101;
constexpr int IDC_FLOOR_TEXT = 1000;
constexpr UINT IDS_FLOOR_TITLE = 102;

constexpr UINT WM_TRAYNOTIFY = WM_USER + 1;
constexpr UINT_PTR TIMER_TICK = 1;
constexpr UINT_PTR TIMER_BLINK = 2;
constexpr UINT_PTR TIMER_REST = 3;

NOTIFYICONDATAW g_nid;
HICON g_hIcon = nullptr;
HWND g_hDlg = nullptr;
HWND g_hEdit = nullptr;
HWND g_hRest = nullptr;
HWND g_hRestEdit = nullptr;
HWND g_hNotice = nullptr;
HFONT g_hNoticeFont = nullptr;
SIZE g_noticeSize = {};
int g_nNoticePad = 0;
HHOOK g_hKeyboard = nullptr;
HHOOK g_hMouse = nullptr;
HHOOK g_hRestKeyboard = nullptr;
int g_nCredit = 0;
int g_nSeconds = 3600;
int g_nRestSeconds = 0;

LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
    g_nCredit = 3;
    return ::CallNextHookEx(g_hKeyboard, nCode, wParam, lParam);
}

LRESULT CALLBACK MouseProc(int nCode, WPARAM wParam, LPARAM lParam) {
    g_nCredit = 3;
    return ::CallNextHookEx(g_hMouse, nCode, wParam, lParam);
}

LRESULT CALLBACK SwallowKeyProc(int, WPARAM, LPARAM) { return 1; }

// "hh:mm:ss" into sz, which holds at least 9 characters.
void FormatClock(wchar_t* sz, int nSeconds) {
    ::wsprintfW(sz, L"%02d:%02d:%02d", nSeconds / 3600, nSeconds % 3600 / 60, nSeconds % 60);
}

DWORD LastInputTime() {
    LASTINPUTINFO info{sizeof info, 0};
    ::GetLastInputInfo(&info);
    return info.dwTime;
}

// The countdown notice's window: its text painted anew at every change.
LRESULT CALLBACK NoticeProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_SETTEXT: {
        const LRESULT lResult = ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        return lResult;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        WCHAR szText[128];
        const int nLen = ::GetWindowTextW(hWnd, szText, 128);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::InflateRect(&rc, -2 * g_nNoticePad, -g_nNoticePad);
        const HGDIOBJ hOld = ::SelectObject(hDC, g_hNoticeFont);
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, ::GetSysColor(COLOR_INFOTEXT));
        ::DrawTextW(hDC, szText, nLen, &rc, DT_CENTER | DT_NOPREFIX);
        ::SelectObject(hDC, hOld);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
}

constexpr DWORD NOTICE_EX_STYLE =
    WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT;

void MakeNotice(HINSTANCE hInstance, HFONT hFont) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = NoticeProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    wc.lpszClassName = L"SomnavelFloorNotice";
    ::RegisterClassW(&wc);
    const wchar_t* pszText = L"Somnavel floor \n休息时间倒计时[00:00:19]";
    g_hNotice = ::CreateWindowExW(NOTICE_EX_STYLE, wc.lpszClassName, pszText, WS_POPUP | WS_BORDER,
                                  0, 0, 0, 0, nullptr, nullptr, hInstance, nullptr);
    if (!g_hNotice)
        return;
    ::SetLayeredWindowAttributes(g_hNotice, 0, 255, LWA_ALPHA);
    g_hNoticeFont = hFont;
    HDC hDC = ::GetDC(g_hNotice);
    const HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(hDC, &tm);
    RECT rc = {0, 0, 0, 0};
    ::DrawTextW(hDC, pszText, -1, &rc, DT_CALCRECT | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(g_hNotice, hDC);
    g_nNoticePad = tm.tmHeight / 2;
    g_noticeSize = {rc.right + 4 * g_nNoticePad + 2, rc.bottom + 2 * g_nNoticePad + 2};
}

// The program's calls for its notice at a tick of the last seconds.
void ShowNotice() {
    ::SetWindowTextW(g_hNotice, g_nid.szTip);
    RECT rcWork;
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0))
        return;
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    const int nRight = rcWork.right < cx ? rcWork.right : cx;
    const int nBottom = rcWork.bottom < cy ? rcWork.bottom : cy;
    ::SetWindowPos(g_hNotice, HWND_TOPMOST, nRight - g_nNoticePad - g_noticeSize.cx,
                   nBottom - g_nNoticePad - g_noticeSize.cy, g_noticeSize.cx, g_noticeSize.cy,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOZORDER);
}

void OnTick() {
    LastInputTime();
    if (g_nCredit > 0) {
        --g_nCredit;
        g_nSeconds = g_nSeconds > 0 ? g_nSeconds - 1 : 3600;
    }
    wchar_t szClock[16];
    FormatClock(szClock, g_nSeconds);
    ::SetWindowTextW(g_hEdit, szClock);
    wchar_t szTitle[64] = L"";
    ::LoadStringW(::GetModuleHandleW(nullptr), IDS_FLOOR_TITLE, szTitle, 64);
    ::wsprintfW(g_nid.szTip, L"%s \n休息时间倒计时[%s]", szTitle, szClock);
    ::Shell_NotifyIconW(NIM_MODIFY, &g_nid);
    ::SetWindowTextW(g_hDlg, g_nid.szTip);
    if (g_hNotice)
        ShowNotice();
}

void OnBlink() {
    g_nid.hIcon = g_nid.hIcon ? nullptr : g_hIcon;
    ::Shell_NotifyIconW(NIM_MODIFY, &g_nid);
}

// The rest screen's hook installed anew: the new one first, so that no key finds none.
void OnRestHookTick(HINSTANCE hInstance) {
    LastInputTime();
    const HHOOK hHook = ::SetWindowsHookExW(WH_KEYBOARD_LL, SwallowKeyProc, hInstance, 0);
    if (!hHook)
        return;
    LastInputTime();
    ::UnhookWindowsHookEx(g_hRestKeyboard);
    g_hRestKeyboard = hHook;
}

// The rest screen's check for windows above it: the windows that stand above it, each one
// shown, of another program and over part of it, and back to the top if one is. The usual second
// finds none and makes no z-order call.
void CoverWindowsAbove() {
    HWND hAbove = ::GetWindow(g_hRest, GW_HWNDPREV);
    if (!hAbove)
        return;
    // As the program does: a foreground window of another program ends the walk.
    const HWND hForeground = ::GetForegroundWindow();
    DWORD nProcess = 0;
    ::GetWindowThreadProcessId(hForeground, &nProcess);
    RECT rcScreen;
    ::GetWindowRect(g_hRest, &rcScreen);
    bool bCovered = false;
    for (; hAbove && hAbove != hForeground; hAbove = ::GetWindow(hAbove, GW_HWNDPREV)) {
        RECT rc, rcCommon;
        ::GetWindowThreadProcessId(hAbove, &nProcess);
        bCovered = bCovered ||
                   (::IsWindowVisible(hAbove) && nProcess != ::GetCurrentProcessId() &&
                    ::GetWindowRect(hAbove, &rc) && ::IntersectRect(&rcCommon, &rc, &rcScreen));
    }
    if (bCovered)
        ::SetWindowPos(g_hRest, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void OnRestTick() {
    wchar_t szClock[16];
    FormatClock(szClock, ++g_nRestSeconds);
    ::SetWindowTextW(g_hRestEdit, szClock);
    CoverWindowsAbove();
}

INT_PTR CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

INT_PTR CALLBACK RestProc(HWND, UINT nMsg, WPARAM wParam, LPARAM) {
    if (nMsg == WM_CTLCOLORDLG || nMsg == WM_CTLCOLOREDIT || nMsg == WM_CTLCOLORSTATIC) {
        ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<INT_PTR>(::GetStockObject(BLACK_BRUSH));
    }
    return FALSE;
}

void ShowRestScreen(HINSTANCE hInstance) {
    g_hRest =
        ::CreateDialogParamW(hInstance, MAKEINTRESOURCEW(IDD_FLOOR_REST), g_hDlg, RestProc, 0);
    if (!g_hRest)
        return;
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    g_hRestEdit = ::GetDlgItem(g_hRest, IDC_FLOOR_TEXT);
    ::MoveWindow(g_hRestEdit, cx / 2 - 50, cy / 2 - 10, 80, 15, FALSE);
    ::SetWindowPos(g_hRest, HWND_TOPMOST, 0, 0, cx, cy, SWP_SHOWWINDOW);
    g_hRestKeyboard = ::SetWindowsHookExW(WH_KEYBOARD_LL, SwallowKeyProc, hInstance, 0);
    ::SetTimer(g_hRest, TIMER_REST, 1000, nullptr);
}

LRESULT CALLBACK DialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_CLOSE) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefDlgProcW(hWnd, nMsg, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int) {
    if (std::wcscmp(lpCmdLine, L"exit") == 0)
        return 0; // what starting any program costs here
    const bool bBlink = std::wcscmp(lpCmdLine, L"blink") == 0;
    const bool bRest = std::wcscmp(lpCmdLine, L"rest") == 0;

    // The least that shows a tray icon: an owner window, an icon, NIM_ADD.
    g_hDlg = ::CreateWindowExW(0, L"#32770", L"Somnavel floor", WS_POPUP | WS_CAPTION, 0, 0, 200,
                               100, nullptr, nullptr, hInstance, nullptr);
    if (!g_hDlg)
        return 1;
    ::SetWindowLongPtrW(g_hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DialogProc));
    g_hIcon = ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    g_nid.cbSize = sizeof g_nid;
    g_nid.hWnd = g_hDlg;
    g_nid.uID = 1;
    g_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    g_nid.uCallbackMessage = WM_TRAYNOTIFY;
    g_nid.hIcon = g_hIcon;
    std::wcscpy(g_nid.szTip, L"Somnavel floor");
    ::Shell_NotifyIconW(NIM_ADD, &g_nid);

    const HWND hPage =
        ::CreateDialogParamW(hInstance, MAKEINTRESOURCEW(IDD_FLOOR_PAGE), g_hDlg, PageProc, 0);
    g_hEdit = ::GetDlgItem(hPage, IDC_FLOOR_TEXT);
    g_hKeyboard = ::SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardProc, hInstance, 0);
    g_hMouse = ::SetWindowsHookExW(WH_MOUSE_LL, MouseProc, hInstance, 0);
    if (bBlink)
        MakeNotice(hInstance, reinterpret_cast<HFONT>(::SendMessageW(hPage, WM_GETFONT, 0, 0)));
    if (bRest)
        ShowRestScreen(hInstance);
    ::SetTimer(g_hDlg, TIMER_TICK, 1000, nullptr);
    if (bBlink || bRest)
        ::SetTimer(g_hDlg, TIMER_BLINK, 100, nullptr);

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == g_hDlg && msg.wParam == TIMER_TICK && bRest)
            OnRestHookTick(hInstance);
        else if (msg.message == WM_TIMER && msg.hwnd == g_hDlg && msg.wParam == TIMER_TICK)
            OnTick();
        else if (msg.message == WM_TIMER && msg.hwnd == g_hDlg && msg.wParam == TIMER_BLINK)
            OnBlink();
        else if (msg.message == WM_TIMER && msg.hwnd == g_hRest && msg.wParam == TIMER_REST)
            OnRestTick();
        else
            ::DispatchMessageW(&msg);
    }
    if (g_hNotice)
        ::DestroyWindow(g_hNotice);
    if (g_hRestKeyboard)
        ::UnhookWindowsHookEx(g_hRestKeyboard);
    ::UnhookWindowsHookEx(g_hMouse);
    ::UnhookWindowsHookEx(g_hKeyboard);
    ::Shell_NotifyIconW(NIM_DELETE, &g_nid);
    return 0;
}

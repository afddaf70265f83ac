// The floor of Somnavel's own design: a bare program that makes exactly the platform calls the
// program's timers must make, and nothing around them. scripts/bench measures Somnavel.exe
// beside it, so that what the program adds can be told from what its design costs.
//   - At start only what it takes to show one tray icon: a hidden dialog window to own it, a
//     system icon, Shell_NotifyIconA(NIM_ADD). Then an edit control, the two low-level input
//     hooks (one store, chain on) and the timers.
//   - Each second (timer 1): the system's last-input time (the check for hooks the system
//     removed), the text of the edit control, one tray record with the tooltip, the caption of
//     the hidden dialog. The texts change every second, like a countdown.
//   - Each 100 ms while blinking (timer 2): one tray record, the icon changed.
//   floor.exe [work | blink | rest | exit]
//     work   the one-second timer only (default)
//     blink  both timers, as in the last seconds of a work period
//     rest   as during a rest: the one-second timer of the main window only reads the
//            last-input time; a black full-screen topmost window with an edit control written
//            each second, a keyboard hook that swallows every key, and the 100 ms timer
//     exit   ends at once: the cost of starting a program at all
// WM_CLOSE (or the end of the message loop) removes the icon and the hooks.
#include <windows.h>
#include <shellapi.h>

#include <cstring>

namespace {

constexpr UINT WM_TRAYNOTIFY = WM_USER + 1;
constexpr UINT_PTR TIMER_TICK = 1;
constexpr UINT_PTR TIMER_BLINK = 2;
constexpr UINT_PTR TIMER_REST = 3;

NOTIFYICONDATAA g_nid;
HICON g_hIcon = nullptr;
HWND g_hDlg = nullptr;
HWND g_hEdit = nullptr;
HWND g_hRest = nullptr;
HWND g_hRestEdit = nullptr;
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

// "hh:mm:ss" into sz, which holds at least 9 bytes.
void FormatClock(char* sz, int nSeconds) {
    ::wsprintfA(sz, "%02d:%02d:%02d", nSeconds / 3600, nSeconds % 3600 / 60, nSeconds % 60);
}

DWORD LastInputTime() {
    LASTINPUTINFO info{sizeof info, 0};
    ::GetLastInputInfo(&info);
    return info.dwTime;
}

void OnTick() {
    LastInputTime();
    if (g_nCredit > 0) {
        --g_nCredit;
        g_nSeconds = g_nSeconds > 0 ? g_nSeconds - 1 : 3600;
    }
    char szClock[16];
    FormatClock(szClock, g_nSeconds);
    ::SetWindowTextA(g_hEdit, szClock);
    char szText[128];
    ::wsprintfA(szText, "Somnavel floor \n休息时间倒计时[%s]", szClock);
    std::memcpy(g_nid.szTip, szText, std::strlen(szText) + 1);
    ::Shell_NotifyIconA(NIM_MODIFY, &g_nid);
    ::SetWindowTextA(g_hDlg, szText);
}

void OnBlink() {
    g_nid.hIcon = g_nid.hIcon ? nullptr : g_hIcon;
    ::Shell_NotifyIconA(NIM_MODIFY, &g_nid);
}

void OnRestTick() {
    char szClock[16];
    FormatClock(szClock, ++g_nRestSeconds);
    ::SetWindowTextA(g_hRestEdit, szClock);
}

LRESULT CALLBACK RestProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_CTLCOLOREDIT || nMsg == WM_CTLCOLORSTATIC) {
        ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(::GetStockObject(BLACK_BRUSH));
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

void ShowRestScreen(HINSTANCE hInstance) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RestProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "SomnavelFloorRest";
    ::RegisterClassA(&wc);
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    g_hRest =
        ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "",
                          WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, g_hDlg, nullptr, hInstance, nullptr);
    g_hRestEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_READONLY, cx / 2 - 50,
                                    cy / 2 - 10, 80, 15, g_hRest, nullptr, hInstance, nullptr);
    g_hRestKeyboard = ::SetWindowsHookExA(WH_KEYBOARD_LL, SwallowKeyProc, hInstance, 0);
    ::SetTimer(g_hRest, TIMER_REST, 1000, nullptr);
}

LRESULT CALLBACK DialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_CLOSE) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefDlgProcA(hWnd, nMsg, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
    if (std::strcmp(lpCmdLine, "exit") == 0)
        return 0; // what starting any program costs here
    const bool bBlink = std::strcmp(lpCmdLine, "blink") == 0;
    const bool bRest = std::strcmp(lpCmdLine, "rest") == 0;

    // The least that shows a tray icon: an owner window, an icon, NIM_ADD.
    g_hDlg = ::CreateWindowExA(0, "#32770", "Somnavel floor", WS_POPUP | WS_CAPTION, 0, 0, 200, 100,
                               nullptr, nullptr, hInstance, nullptr);
    if (!g_hDlg)
        return 1;
    ::SetWindowLongPtrA(g_hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DialogProc));
    g_hIcon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512)); // IDI_APPLICATION
    g_nid.cbSize = sizeof g_nid;
    g_nid.hWnd = g_hDlg;
    g_nid.uID = 1;
    g_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    g_nid.uCallbackMessage = WM_TRAYNOTIFY;
    g_nid.hIcon = g_hIcon;
    std::strcpy(g_nid.szTip, "Somnavel floor");
    ::Shell_NotifyIconA(NIM_ADD, &g_nid);

    g_hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_READONLY, 0, 0, 80, 20, g_hDlg,
                                nullptr, hInstance, nullptr);
    g_hKeyboard = ::SetWindowsHookExA(WH_KEYBOARD_LL, KeyboardProc, hInstance, 0);
    g_hMouse = ::SetWindowsHookExA(WH_MOUSE_LL, MouseProc, hInstance, 0);
    if (bRest)
        ShowRestScreen(hInstance);
    ::SetTimer(g_hDlg, TIMER_TICK, 1000, nullptr);
    if (bBlink || bRest)
        ::SetTimer(g_hDlg, TIMER_BLINK, 100, nullptr);

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == g_hDlg && msg.wParam == TIMER_TICK && bRest)
            LastInputTime();
        else if (msg.message == WM_TIMER && msg.hwnd == g_hDlg && msg.wParam == TIMER_TICK)
            OnTick();
        else if (msg.message == WM_TIMER && msg.hwnd == g_hDlg && msg.wParam == TIMER_BLINK)
            OnBlink();
        else if (msg.message == WM_TIMER && msg.hwnd == g_hRest && msg.wParam == TIMER_REST)
            OnRestTick();
        else
            ::DispatchMessageA(&msg);
    }
    if (g_hRestKeyboard)
        ::UnhookWindowsHookEx(g_hRestKeyboard);
    ::UnhookWindowsHookEx(g_hMouse);
    ::UnhookWindowsHookEx(g_hKeyboard);
    ::Shell_NotifyIconA(NIM_DELETE, &g_nid);
    return 0;
}

// Replays Somnavel's start one step at a time on the program's own resources, with the calls the
// program makes: W functions only, its texts held in code page 936 and converted to UTF-16 by
// that code page for each call, each dialog made under a creation hook that subclasses it into
// a Unicode window, the bound controls subclassed too, and the pages filled as they fill
// themselves (the basic page by the program's own reading of its Run value). After each step it
// prints the time the step took and waits for a line on its input, so that scripts/bench can read
// from outside what the step added to the process's memory. So the start time and the memory above
// the floor can be told apart: the display driver, the common controls, the main dialog and its
// font, each page, the icons, the tray icon, the first show.
//   startsplit.exe PATH\Somnavel.exe
#include "AutostartEntry.h"
#include "resource.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>

namespace {

LARGE_INTEGER g_tLast;

// Prints the step's time, then waits until the reader has looked at the process's memory.
void Step(const char* pszName) {
    LARGE_INTEGER t, f;
    ::QueryPerformanceCounter(&t);
    ::QueryPerformanceFrequency(&f);
    std::printf("%7.1f ms  %s\n",
                static_cast<double>(t.QuadPart - g_tLast.QuadPart) * 1000.0 /
                    static_cast<double>(f.QuadPart),
                pszName);
    std::fflush(stdout);
    char szLine[16];
    std::fgets(szLine, sizeof szLine, stdin);
    ::QueryPerformanceCounter(&g_tLast);
}

// Runs the messages the steps left queued, as the program's loop would.
void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A text of the program (code page 936) as UTF-16, as the class library converts it for a
// call: on the stack.
struct Wide {
    explicit Wide(const char* psz) {
        if (::MultiByteToWideChar(936, 0, psz, -1, sz, 256) <= 0)
            sz[0] = L'\0';
    }
    WCHAR sz[256];
};

// A string resource as the program loads it: a pointer into the resource, narrowed to code
// page 936, in which the program holds it. Returns its length in bytes.
int LoadText(HMODULE hRes, UINT nID, char (&sz)[256]) {
    const WCHAR* pwch = nullptr;
    const int nLen = ::LoadStringW(hRes, nID, reinterpret_cast<LPWSTR>(&pwch), 0);
    const int n =
        nLen > 0 && pwch ? ::WideCharToMultiByte(936, 0, pwch, nLen, sz, 255, nullptr, nullptr) : 0;
    sz[n > 0 ? n : 0] = '\0';
    return n > 0 ? n : 0;
}

// The windows subclassed so far, with their original procedures: what the class library keeps
// in its list of attached objects, looked up for every message.
struct Subclassed {
    HWND hWnd;
    WNDPROC pfnSuper;
    LRESULT lInit; // what the object's WM_INITDIALOG handling answers
};
Subclassed g_subclassed[16];
int g_nSubclassed = 0;
LRESULT g_lNextInit = TRUE;
HHOOK g_hCreationHook = nullptr;

LRESULT CALLBACK ObjectWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    for (int i = g_nSubclassed - 1; i >= 0; --i) {
        const Subclassed& s = g_subclassed[i];
        if (s.hWnd != hWnd)
            continue;
        if (nMsg == WM_INITDIALOG)
            return s.lInit;
        return ::CallWindowProcW(s.pfnSuper, hWnd, nMsg, wParam, lParam);
    }
    return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

void Subclass(HWND hWnd, LRESULT lInit = 0) {
    if (!hWnd || g_nSubclassed == 16)
        return;
    Subclassed& s = g_subclassed[g_nSubclassed++];
    s.hWnd = hWnd;
    s.lInit = lInit;
    s.pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ObjectWndProc)));
}

// The first window the thread creates under the hook is the dialog: subclassed from its first
// message on, and the hook goes at once.
LRESULT CALLBACK CreationProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode != HCBT_CREATEWND || !g_hCreationHook)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    Subclass(reinterpret_cast<HWND>(wParam), g_lNextInit);
    const LRESULT lResult = ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    ::UnhookWindowsHookEx(g_hCreationHook);
    g_hCreationHook = nullptr;
    return lResult;
}

// The dialog manager's procedure of every dialog of the program: all defaults.
INT_PTR CALLBACK DefaultDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A dialog as the class library makes one; lInit is what its WM_INITDIALOG handling answers
// (FALSE for the basic page, which sets no focus).
HWND CreateDialogOf(HMODULE hRes, UINT nID, HWND hParent, LRESULT lInit) {
    g_lNextInit = lInit;
    g_hCreationHook = ::SetWindowsHookExW(WH_CBT, CreationProc, nullptr, ::GetCurrentThreadId());
    const HWND hWnd = ::CreateDialogParamW(hRes, MAKEINTRESOURCEW(nID), hParent, DefaultDialog, 0);
    if (g_hCreationHook)
        ::UnhookWindowsHookEx(g_hCreationHook);
    g_hCreationHook = nullptr;
    return hWnd;
}

SYSTEMTIME Time(WORD wYear, WORD wMonth, WORD wDay, WORD wHour) {
    SYSTEMTIME st = {};
    st.wYear = wYear;
    st.wMonth = wMonth;
    st.wDay = wDay;
    st.wHour = wHour;
    return st;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startsplit.exe PATH\\Somnavel.exe\n");
        return 2;
    }
    ::QueryPerformanceCounter(&g_tLast);
    Step("entry");

    const HMODULE hRes = ::LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!hRes) {
        std::fprintf(stderr, "startsplit: %ls cannot be loaded\n", argv[1]);
        return 1;
    }
    Step("the program's resources mapped");

    const HWND hDesk = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                         nullptr, nullptr);
    Step("a first window (display driver)");

    // What any window with text needs: the system's fonts found and one realised.
    const HDC hdc = ::GetDC(hDesk);
    const HGDIOBJ hOld = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm;
    ::GetTextMetricsW(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(hDesk, hdc);
    Step("a font realised (the system's fonts found)");

    const HMODULE hTheme = ::LoadLibraryW(L"uxtheme.dll");
    Step("theming library loaded");

    const HMODULE hComCtl = ::LoadLibraryW(L"comctl32.dll");
    Step("common controls library loaded");
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto pfnInit = reinterpret_cast<InitFn>(
        reinterpret_cast<void*>(::GetProcAddress(hComCtl, "InitCommonControlsEx")));
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_DATE_CLASSES |
                                                ICC_STANDARD_CLASSES};
    if (pfnInit)
        pfnInit(&icc);
    Step("common controls registered");

    // The main window's initialisation runs inside its creation; here it is taken apart.
    const HWND hMain = CreateDialogOf(hRes, IDD_MAIN_DIALOG, nullptr, TRUE);
    const HWND hTab = ::GetDlgItem(hMain, IDC_TAB);
    Subclass(hTab);
    char szTitle[256];
    LoadText(hRes, IDS_APP_TITLE, szTitle);
    ::SetWindowTextW(hMain, Wide(szTitle).sz);
    Step("main dialog (tab control, buttons, font)");

    const char* const apszTabs[] = {"基本设置", "休息设置", "关于软件"};
    for (int i = 0; i < 3; ++i) {
        Wide text(apszTabs[i]);
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text.sz;
        ::SendMessageW(hTab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    Step("three tabs");

    const HWND hBasic = CreateDialogOf(hRes, IDD_PAGE_BASIC, hMain, FALSE);
    if (IsAutostartOn())
        ::CheckDlgButton(hBasic, IDC_AUTOSTART, BST_CHECKED);
    Step("basic settings page");

    const HWND hRest = CreateDialogOf(hRes, IDD_PAGE_REST, hMain, TRUE);
    const int anBound[] = {IDC_LOCK_FORCE, IDC_COUNTDOWN, IDC_REST_SPIN, IDC_REST_MINUTES,
                           IDC_WORK_TIME};
    for (int nID : anBound)
        Subclass(::GetDlgItem(hRest, nID));
    const HWND hPicker = ::GetDlgItem(hRest, IDC_WORK_TIME);
    SYSTEMTIME st = Time(1970, 1, 1, 0); // the page's value before its initialisation
    ::SendMessageW(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    ::SetDlgItemTextW(hRest, IDC_REST_MINUTES, L"0");
    ::SendMessageW(hPicker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(Wide("HH小时mm分").sz));
    st = Time(2009, 1, 1, 1);
    ::SendMessageW(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    ::SendMessageW(hPicker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    const HWND hSpin = ::GetDlgItem(hRest, IDC_REST_SPIN);
    ::SendMessageW(hSpin, UDM_SETBUDDY,
                   reinterpret_cast<WPARAM>(::GetDlgItem(hRest, IDC_REST_MINUTES)), 0);
    ::SendMessageW(hSpin, UDM_SETRANGE, 0, MAKELPARAM(15, 1));
    ::SendMessageW(hSpin, UDM_SETPOS, 0, MAKELPARAM(1, 0));
    ::SendMessageW(::GetDlgItem(hRest, IDC_LOCK_FORCE), BM_SETCHECK, BST_CHECKED, 0);
    Step("rest settings page (picker, spin, edits)");

    const HWND hAbout = CreateDialogOf(hRes, IDD_PAGE_ABOUT, hMain, TRUE);
    Step("about page");
    ::ShowWindow(hBasic, SW_SHOW);
    ::ShowWindow(hRest, SW_HIDE);
    ::ShowWindow(hAbout, SW_HIDE);
    const HWND ahPages[] = {hBasic, hRest, hAbout};
    for (HWND hPage : ahPages)
        ::MoveWindow(hPage, 15, 35, 450, 220, FALSE);
    Step("pages shown, hidden and moved");

    HICON ahIcons[11];
    ahIcons[0] = ::LoadIconW(hRes, MAKEINTRESOURCEW(IDR_MAINFRAME));
    for (int n = 0; n < 10; ++n)
        ahIcons[1 + n] = ::LoadIconW(hRes, MAKEINTRESOURCEW(IDI_DIGIT_0 + n));
    ::SendMessageW(hMain, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ahIcons[0]));
    ::SendMessageW(hMain, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ahIcons[0]));
    Step("eleven icons loaded, window icons set");

    NOTIFYICONDATAW nid = {};
    nid.cbSize = sizeof nid;
    nid.hWnd = hMain;
    nid.uID = 1;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = WM_USER + 1;
    nid.hIcon = ahIcons[0];
    char szTip[256];
    const int nTipBytes = LoadText(hRes, IDS_APP_TITLE, szTip);
    const int nTip = ::MultiByteToWideChar(936, 0, szTip, nTipBytes, nid.szTip, 127);
    nid.szTip[nTip > 0 ? nTip : 0] = L'\0';
    ::Shell_NotifyIconW(NIM_ADD, &nid);
    Step("tray icon added");

    Pump();
    ::ShowWindow(hMain, SW_SHOWNORMAL);
    ::UpdateWindow(hMain);
    Pump();
    Step("main window shown and painted");
    ::ShowWindow(hMain, SW_HIDE);
    Pump();
    Step("main window hidden");

    ::Shell_NotifyIconW(NIM_DELETE, &nid);
    ::DestroyWindow(hMain);
    ::DestroyWindow(hDesk);
    ::FreeLibrary(hComCtl);
    ::FreeLibrary(hTheme);
    ::FreeLibrary(hRes);
    return 0;
}

// Replays Somnavel's start one step at a time on the program's own resources. After each step
// it prints the time the step took and waits for a line on its input, so that scripts/bench
// can read from outside what the step added to the process's memory. So the start time and
// the memory above the floor can be told apart: the display driver, the common controls, the
// main dialog and its font, each page, the icons, the tray icon, the first show.
//   startsplit.exe PATH\Somnavel.exe
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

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
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

INT_PTR CALLBACK PlainDialog(HWND, UINT nMsg, WPARAM, LPARAM) { return nMsg == WM_INITDIALOG; }

// The pages' own dialog procedure returns FALSE on WM_INITDIALOG for the basic page only.
INT_PTR CALLBACK BasicPage(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startsplit.exe PATH\\Somnavel.exe\n");
        return 2;
    }
    ::QueryPerformanceCounter(&g_tLast);
    Step("entry");

    const HMODULE hRes = ::LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!hRes) {
        std::fprintf(stderr, "startsplit: %s cannot be loaded\n", argv[1]);
        return 1;
    }
    Step("the program's resources mapped");

    const HWND hDesk = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                         nullptr, nullptr);
    Step("a first window (display driver)");

    // What any window with text needs: the system's fonts found and one realised.
    const HDC hdc = ::GetDC(hDesk);
    const HGDIOBJ hOld = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm;
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(hDesk, hdc);
    Step("a font realised (the system's fonts found)");

    const HMODULE hTheme = ::LoadLibraryA("uxtheme.dll");
    Step("theming library loaded");

    const HMODULE hComCtl = ::LoadLibraryA("comctl32.dll");
    Step("common controls library loaded");
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto pfnInit = reinterpret_cast<InitFn>(
        reinterpret_cast<void*>(::GetProcAddress(hComCtl, "InitCommonControlsEx")));
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_DATE_CLASSES |
                                                ICC_STANDARD_CLASSES};
    if (pfnInit)
        pfnInit(&icc);
    Step("common controls registered");

    const HWND hMain = ::CreateDialogParamA(hRes, MAKEINTRESOURCEA(102), nullptr, PlainDialog, 0);
    Step("main dialog (tab control, buttons, font)");

    const char* const apszTabs[] = {"基本设置", "休息设置", "关于软件"};
    const HWND hTab = ::GetDlgItem(hMain, 1000);
    for (int i = 0; i < 3; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(apszTabs[i]);
        ::SendMessageA(hTab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    Step("three tabs");

    const HWND hBasic = ::CreateDialogParamA(hRes, MAKEINTRESOURCEA(129), hMain, BasicPage, 0);
    Step("basic settings page");
    const HWND hRest = ::CreateDialogParamA(hRes, MAKEINTRESOURCEA(130), hMain, PlainDialog, 0);
    Step("rest settings page (picker, spin, edits)");
    const HWND hAbout = ::CreateDialogParamA(hRes, MAKEINTRESOURCEA(131), hMain, PlainDialog, 0);
    Step("about page");
    ::ShowWindow(hBasic, SW_SHOW);
    ::ShowWindow(hRest, SW_HIDE);
    ::ShowWindow(hAbout, SW_HIDE);
    const HWND ahPages[] = {hBasic, hRest, hAbout};
    for (HWND hPage : ahPages)
        ::MoveWindow(hPage, 15, 35, 450, 220, FALSE);
    Step("pages shown, hidden and moved");

    HICON ahIcons[11];
    ahIcons[0] = ::LoadIconA(hRes, MAKEINTRESOURCEA(128));
    for (int n = 0; n < 10; ++n)
        ahIcons[1 + n] = ::LoadIconA(hRes, MAKEINTRESOURCEA(137 + n));
    ::SendMessageA(hMain, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ahIcons[0]));
    ::SendMessageA(hMain, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ahIcons[0]));
    Step("eleven icons loaded, window icons set");

    NOTIFYICONDATAA nid = {};
    nid.cbSize = sizeof nid;
    nid.hWnd = hMain;
    nid.uID = 1;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = WM_USER + 1;
    nid.hIcon = ahIcons[0];
    std::strcpy(nid.szTip, "Somnavel");
    ::Shell_NotifyIconA(NIM_ADD, &nid);
    Step("tray icon added");

    Pump();
    ::ShowWindow(hMain, SW_SHOWNORMAL);
    ::UpdateWindow(hMain);
    Pump();
    Step("main window shown and painted");
    ::ShowWindow(hMain, SW_HIDE);
    Pump();
    Step("main window hidden");

    ::Shell_NotifyIconA(NIM_DELETE, &nid);
    ::DestroyWindow(hMain);
    ::DestroyWindow(hDesk);
    ::FreeLibrary(hComCtl);
    ::FreeLibrary(hTheme);
    ::FreeLibrary(hRes);
    return 0;
}

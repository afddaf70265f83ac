// Drives a running Somnavel.exe (or one of the reference programs beside it) for the footprint
// measurement of scripts/bench, which reads the programs' processor time and memory from
// outside. A program is found by the start of its window title (default "Somnavel - ").
//   footprint.exe input N [title]     N small mouse moves (each runs the program's low-level
//                                     mouse hook once), returning when the program has
//                                     handled them
//   footprint.exe work S [title]      one small mouse move a second for S seconds, as while
//                                     someone works
//   footprint.exe ticks N [title]     posts N one-second timer expiries (WM_TIMER 1) to the
//                                     window, with a mouse move before every third, so each
//                                     of them counts
//   footprint.exe countdown S         posts ticks as above until Somnavel's caption shows S
//                                     or fewer seconds left; prints how many were posted
//   footprint.exe waitrest            waits until Somnavel's rest screen is up
//   footprint.exe endrest             ends the rest: 60 rest-screen timer expiries, then its
//                                     button; waits until it has gone
//   footprint.exe hide                hides Somnavel's window through its OK button, as it is
//                                     most of the day
//   footprint.exe end [title]         ends the program by closing its window; waits for the end
//   footprint.exe starttray N EXE [ARG]
//                                     starts EXE N times; for each start prints the
//                                     milliseconds until one more tray icon shows, then closes
//                                     the program's windows and waits for its end
//   footprint.exe startexit N EXE [ARG]
//                                     starts EXE N times; prints the milliseconds until each
//                                     run has ended
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kSomnavel[] = "Somnavel - ";

struct Search {
    const char* pszTitlePrefix;
    DWORD nShellProcessId;
    HWND hFound;
};

// The shell's tooltip windows carry the tooltip, which starts like the program's title.
BOOL CALLBACK FindByTitle(HWND hWnd, LPARAM lParam) {
    Search& search = *reinterpret_cast<Search*>(lParam);
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    if (nProcessId == search.nShellProcessId)
        return TRUE;
    char szTitle[64] = "";
    ::GetWindowTextA(hWnd, szTitle, sizeof szTitle);
    if (std::strncmp(szTitle, search.pszTitlePrefix, std::strlen(search.pszTitlePrefix)) != 0)
        return TRUE;
    search.hFound = hWnd;
    return FALSE;
}

HWND FindProgram(const char* pszTitlePrefix) {
    Search search{pszTitlePrefix, 0, nullptr};
    ::GetWindowThreadProcessId(::FindWindowA("Shell_TrayWnd", nullptr), &search.nShellProcessId);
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

// Moves there and back, so the pointer stays where it was.
void SendMouseMoves(HWND hMain, int nEvents) {
    for (int i = 0; i < nEvents; ++i)
        MouseMove(i % 2 == 0 ? 1 : -1);
    RoundTrip(hMain);
}

void Work(HWND hMain, int nSeconds) {
    for (int i = 0; i < nSeconds; ++i) {
        MouseMove(i % 2 == 0 ? 1 : -1);
        RoundTrip(hMain);
        ::Sleep(1000);
    }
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

// Wine's X11 driver shows the notification area, without a tray of the desktop's own, in one
// window with a child window per icon.
BOOL CALLBACK CountIcon(HWND hWnd, LPARAM lParam) {
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (std::strcmp(szClass, "__winex11_tray_icon") == 0)
        ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

int TrayIcons() {
    const HWND hTray = ::FindWindowA("__winex11_standalone_tray", nullptr);
    int nIcons = 0;
    if (hTray)
        ::EnumChildWindows(hTray, CountIcon, reinterpret_cast<LPARAM>(&nIcons));
    return nIcons;
}

BOOL CALLBACK CloseDialogsOf(HWND hWnd, LPARAM lParam) {
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (nProcessId == static_cast<DWORD>(lParam) && std::strcmp(szClass, "#32770") == 0)
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
    return TRUE;
}

double Milliseconds(const LARGE_INTEGER& t0, const LARGE_INTEGER& t1) {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(t1.QuadPart - t0.QuadPart) * 1000.0 /
           static_cast<double>(f.QuadPart);
}

// Starts the command, waits for one more tray icon (bTray) or for its end; -1 on failure.
double TimeStart(char* pszCommand, bool bTray) {
    const int nIconsBefore = TrayIcons();
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER t0, t1;
    ::QueryPerformanceCounter(&t0);
    if (!::CreateProcessA(nullptr, pszCommand, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi))
        return -1;
    bool bShown = false;
    if (bTray) {
        for (int i = 0; i < 20000 && !bShown; ++i) {
            bShown = TrayIcons() > nIconsBefore;
            if (!bShown)
                ::Sleep(1);
        }
    } else {
        bShown = ::WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0;
    }
    ::QueryPerformanceCounter(&t1);
    if (bTray) {
        // Give the program a moment to take the close, as a user's would come later.
        ::WaitForInputIdle(pi.hProcess, 5000);
        ::EnumWindows(CloseDialogsOf, static_cast<LPARAM>(pi.dwProcessId));
        if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
            ::TerminateProcess(pi.hProcess, 1);
        for (int i = 0; i < 200 && TrayIcons() > nIconsBefore; ++i)
            ::Sleep(10);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return bShown ? Milliseconds(t0, t1) : -1;
}

int TimeStarts(int argc, char** argv, bool bTray) {
    char szCommand[MAX_PATH * 2];
    std::snprintf(szCommand, sizeof szCommand, "\"%s\"%s%s", argv[3], argc > 4 ? " " : "",
                  argc > 4 ? argv[4] : "");
    const int nRuns = std::atoi(argv[2]);
    for (int i = 0; i < nRuns; ++i) {
        char szRun[sizeof szCommand];
        std::memcpy(szRun, szCommand, sizeof szCommand);
        const double ms = TimeStart(szRun, bTray);
        if (ms < 0) {
            std::fprintf(stderr, "footprint: %s did not %s\n", argv[3],
                         bTray ? "show a tray icon" : "end");
            return 1;
        }
        std::printf("%.1f\n", ms);
        std::fflush(stdout);
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: footprint.exe input N [title] | work S [title] | "
                         "ticks N [title] | countdown S | waitrest | endrest | hide | "
                         "end [title] | starttray N EXE [ARG] | startexit N EXE [ARG]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const char* pszCommand = argv[1];
    if (argc >= 4 &&
        (std::strcmp(pszCommand, "starttray") == 0 || std::strcmp(pszCommand, "startexit") == 0))
        return TimeStarts(argc, argv, pszCommand[5] == 't');

    // Commands with a count take the title third, the others second.
    const bool bCounted = std::strcmp(pszCommand, "input") == 0 ||
                          std::strcmp(pszCommand, "work") == 0 ||
                          std::strcmp(pszCommand, "ticks") == 0;
    const int nTitleArg = bCounted ? 3 : (std::strcmp(pszCommand, "end") == 0 ? 2 : 99);
    const HWND hMain = FindProgram(argc > nTitleArg ? argv[nTitleArg] : kSomnavel);
    if (!hMain) {
        std::fprintf(stderr, "footprint: the program's window was not found\n");
        return 1;
    }
    if (bCounted && argc >= 3) {
        const int n = std::atoi(argv[2]);
        if (pszCommand[0] == 'i')
            SendMouseMoves(hMain, n);
        else if (pszCommand[0] == 'w')
            Work(hMain, n);
        else
            Ticks(hMain, n);
        return 0;
    }
    if (std::strcmp(pszCommand, "countdown") == 0 && argc == 3) {
        std::printf("%d\n", Countdown(hMain, std::atoi(argv[2])));
        return 0;
    }
    if (std::strcmp(pszCommand, "waitrest") == 0)
        return WaitRest(hMain, true, 60000) ? 0 : 1;
    if (std::strcmp(pszCommand, "endrest") == 0)
        return EndRest(hMain) ? 0 : 1;
    if (std::strcmp(pszCommand, "hide") == 0) {
        DWORD_PTR nResult = 0;
        ::SendMessageTimeoutA(::GetDlgItem(hMain, IDOK), BM_CLICK, 0, 0, SMTO_NORMAL, 10000,
                              &nResult);
        return ::IsWindowVisible(hMain) ? 1 : 0;
    }
    if (std::strcmp(pszCommand, "end") == 0) {
        if (EndProgram(hMain))
            return 0;
        std::fprintf(stderr, "footprint: the program did not end when its window was closed\n");
        return 1;
    }
    return Usage();
}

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
//   footprint.exe day N [standin]     N whole work/rest cycles of Somnavel, fast, each rest
//                                     ended by a real click, the tray answered by a stand-in
//                                     with standin (by Wine's own otherwise); prints its
//                                     handles, GDI and USER objects now and then (LongDay.h)
//   footprint.exe lateshell EXE [S] [MS]
//                                     starts EXE behind a stand-in tray window that answers
//                                     each call only after MS ms (3000) for S s (25), then at
//                                     once; prints what the program and input did
//   footprint.exe resources [title]   prints the program's handles, GDI and USER objects
//   footprint.exe checkresources      checks that those counts follow objects made and freed
#include "LateShell.h"
#include "LongDay.h"
#include "ProcessResources.h"
#include "ProgramDrive.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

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

BOOL CALLBACK CloseDialogsOf(HWND hWnd, LPARAM lParam) {
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (nProcessId == static_cast<DWORD>(lParam) && std::strcmp(szClass, "#32770") == 0)
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
    return TRUE;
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
                         "end [title] | starttray N EXE [ARG] | startexit N EXE [ARG] | "
                         "day N [standin] | lateshell EXE [S] [MS] | resources [title] | "
                         "checkresources\n");
    return 2;
}

// The commands that drive a running program get its main window; the others get null.
using CommandProc = int (*)(HWND hMain, int argc, char** argv);

int RunInput(HWND hMain, int, char** argv) {
    SendMouseMoves(hMain, std::atoi(argv[2]));
    return 0;
}

int RunWork(HWND hMain, int, char** argv) {
    Work(hMain, std::atoi(argv[2]));
    return 0;
}

int RunTicks(HWND hMain, int, char** argv) {
    Ticks(hMain, std::atoi(argv[2]));
    return 0;
}

int RunCountdown(HWND hMain, int, char** argv) {
    std::printf("%d\n", Countdown(hMain, std::atoi(argv[2])));
    return 0;
}

int RunWaitRest(HWND hMain, int, char**) { return WaitRest(hMain, true, 60000) ? 0 : 1; }

int RunEndRest(HWND hMain, int, char**) { return EndRest(hMain) ? 0 : 1; }

int RunHide(HWND hMain, int, char**) { return HideProgram(hMain) ? 0 : 1; }

int RunEnd(HWND hMain, int, char**) {
    if (EndProgram(hMain))
        return 0;
    std::fprintf(stderr, "footprint: the program did not end when its window was closed\n");
    return 1;
}

int RunDay(HWND hMain, int argc, char** argv) {
    return RunLongDay(hMain, std::atoi(argv[2]), argc > 3 && std::strcmp(argv[3], "standin") == 0);
}

int RunResources(HWND hMain, int, char**) {
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hMain, &nProcessId);
    const ProcessResources r = ReadProcessResources(nProcessId);
    std::printf("handles %ld  GDI objects %ld (DCs %ld, regions %ld, bitmaps %ld)  "
                "windows %ld  menu bars %ld\n",
                r.nHandles, r.nGdiObjects, r.nGdiDcs, r.nGdiRegions, r.nGdiBitmaps, r.nWindows,
                r.nMenus);
    return 0;
}

int RunStartTray(HWND, int argc, char** argv) { return TimeStarts(argc, argv, true); }

int RunStartExit(HWND, int argc, char** argv) { return TimeStarts(argc, argv, false); }

int RunLateShellCommand(HWND, int argc, char** argv) {
    return RunLateShell(argv[2], argc > 3 ? std::atoi(argv[3]) : 25,
                        argc > 4 ? std::atoi(argv[4]) : 3000);
}

int RunCheckResources(HWND, int, char**) { return CheckResourceCounts() ? 0 : 1; }

struct Command {
    const char* pszName;
    int nMinArgs;  // arguments after the command's name
    int nTitleArg; // the argument that may name the program's title; 0: the command starts its
                   // own program or none; -1: the default title only
    CommandProc pfnRun;
};

const Command COMMANDS[] = {
    {"input", 1, 3, RunInput},
    {"work", 1, 3, RunWork},
    {"ticks", 1, 3, RunTicks},
    {"countdown", 1, -1, RunCountdown},
    {"waitrest", 0, -1, RunWaitRest},
    {"endrest", 0, -1, RunEndRest},
    {"hide", 0, -1, RunHide},
    {"end", 0, 2, RunEnd},
    {"day", 1, -1, RunDay},
    {"resources", 0, 2, RunResources},
    {"starttray", 2, 0, RunStartTray},
    {"startexit", 2, 0, RunStartExit},
    {"lateshell", 1, 0, RunLateShellCommand},
    {"checkresources", 0, 0, RunCheckResources},
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    for (const Command& command : COMMANDS) {
        if (std::strcmp(argv[1], command.pszName) != 0)
            continue;
        if (argc < 2 + command.nMinArgs)
            return Usage();
        HWND hMain = nullptr;
        if (command.nTitleArg != 0) {
            hMain = FindProgram(command.nTitleArg > 0 && argc > command.nTitleArg
                                    ? argv[command.nTitleArg]
                                    : kSomnavel);
            if (!hMain) {
                std::fprintf(stderr, "footprint: the program's window was not found\n");
                return 1;
            }
        }
        return command.pfnRun(hMain, argc, argv);
    }
    return Usage();
}

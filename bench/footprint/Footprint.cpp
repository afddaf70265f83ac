// Drives a running Somnavel.exe (or one of the reference programs beside it) for the footprint
// measurement of scripts/bench, which reads the programs' processor time and memory from
// outside. A program is found by the start of its window title (default "Somnavel - "). The
// commands are in the table at the end (COMMANDS); without one, footprint.exe prints them.
#include "AppWindows.h"
#include "Countdown.h"
#include "Input.h"
#include "LateShell.h"
#include "LongDay.h"
#include "ProcessResources.h"
#include "RestDrive.h"
#include "Stopwatch.h"
#include "TrayObserver.h"
#include "Wait.h"
#include "Win32Test.h"
#include "WindowQuery.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The title prefix main searches for when a command cannot name a title (nTitleArg -1) or its
// optional title is left out.
const char SOMNAVEL_TITLE[] = "Somnavel - ";

// Moves there and back, so the pointer stays where it was.
void SendMouseMoves(HWND hMain, int nEvents) {
    for (int i = 0; i < nEvents; ++i)
        SendMouseNudge(i % 2 == 0 ? 1 : -1);
    // One round trip after the whole batch, where Work makes one after each move.
    RoundTrip(hMain);
}

// The sleep comes on top of each round trip, so the whole takes slightly longer than nSeconds.
// Zero or a negative number sends nothing and returns at once.
void Work(HWND hMain, int nSeconds) {
    for (int i = 0; i < nSeconds; ++i) {
        SendMouseNudge(i % 2 == 0 ? 1 : -1);
        RoundTrip(hMain);
        ::Sleep(1000);
    }
}

// True only if the process could be opened and then ended within 10 seconds. A process that cannot
// be opened gives false, just as a timeout does.
bool WaitForEnd(DWORD nProcessId) {
    const HANDLE hProcess = ::OpenProcess(SYNCHRONIZE, FALSE, nProcessId);
    const bool bEnded = hProcess && ::WaitForSingleObject(hProcess, 10000) == WAIT_OBJECT_0;
    if (hProcess)
        ::CloseHandle(hProcess);
    return bEnded;
}

// Starts the command, waits for one more tray icon (bTray) or for its end; -1 on failure.
double TimeStart(char* pszCommand, bool bTray) {
    // The baseline has to be taken before the process exists: with 3 icons now, the start counts
    // as shown at the first count of 4 or more.
    const int nIconsBefore = CountTrayIcons();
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
        // The limit is a number of polls, not a time: 20000 sleeps of at least a millisecond or
        // so, plus the time the counting takes. The sleep also sets how finely the moment of the
        // icon can be told.
        for (int i = 0; i < 20000 && !bShown; ++i) {
            bShown = CountTrayIcons() > nIconsBefore;
            if (!bShown)
                ::Sleep(1);
        }
    } else {
        bShown = ::WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0;
    }
    ::QueryPerformanceCounter(&t1);
    // The end time is already taken, so nothing of this closing goes into the figure returned.
    if (bTray) {
        // Give the program a moment to take the close, as a user's would come later.
        ::WaitForInputIdle(pi.hProcess, 5000);
        // "#32770" is the window class of standard dialogs, so only the program's top-level
        // dialogs are asked to close. The message is posted, so a program that is slow to take it
        // does not hold up this loop.
        for (HWND hDialog : FindTopLevelWindows(pi.dwProcessId, "#32770"))
            ::PostMessageA(hDialog, WM_CLOSE, 0, 0);
        // A program still running after 10 seconds is ended by force, so that it does not stay
        // beside the next run.
        if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
            ::TerminateProcess(pi.hProcess, 1);
        // Waits up to 2 seconds (200 times 10 ms) for the icon to go, because the next run takes
        // its baseline from this count. With 3 icons of others and a leftover one, that baseline
        // would be 4; if the leftover then vanished, the new icon would only bring the count back
        // to 4 and never be noticed.
        for (int i = 0; i < 200 && CountTrayIcons() > nIconsBefore; ++i)
            ::Sleep(10);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return bShown ? Milliseconds(t0, t1) : -1;
}

// Takes the run count from argv[2], the program from argv[3] and at most one argument for it from
// argv[4]; later ones are ignored. A count of 0 prints nothing and succeeds.
int TimeStarts(int argc, char** argv, bool bTray) {
    char szCommand[MAX_PATH * 2];
    // The quotes keep a path with spaces in one piece, since CreateProcess gets no separate
    // application name and finds the program in the command line.
    std::snprintf(szCommand, sizeof szCommand, "\"%s\"%s%s", argv[3], argc > 4 ? " " : "",
                  argc > 4 ? argv[4] : "");
    const int nRuns = std::atoi(argv[2]);
    for (int i = 0; i < nRuns; ++i) {
        char szRun[sizeof szCommand];
        // CreateProcess takes a writable command line, so each run gets its own copy and szCommand
        // stays as built.
        std::memcpy(szRun, szCommand, sizeof szCommand);
        const double ms = TimeStart(szRun, bTray);
        // The first failed run ends the series; the times printed before it stand.
        if (ms < 0) {
            std::fprintf(stderr, "footprint: %s did not %s\n", argv[3],
                         bTray ? "show a tray icon" : "end");
            return 1;
        }
        std::printf("%.1f\n", ms);
        // Lets a reader on a pipe have each time as soon as its run is over.
        std::fflush(stdout);
    }
    return 0;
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
    PostTicksCounted(hMain, std::atoi(argv[2]));
    return 0;
}

// Somnavel's windows from its main window, waited for: a program just started has its title
// before its pages. False (with a word why) if they do not come.
bool AttachTo(CAppWindows& app, HWND hMain) {
    if (PollUntil([&] { return app.Attach(hMain); }, 10000))
        return true;
    std::fprintf(stderr, "footprint: the program's pages were not found\n");
    return false;
}

int RunCountdown(HWND hMain, int, char** argv) {
    CAppWindows app;
    if (!AttachTo(app, hMain))
        return 1;
    // A negative result means failure. It is still printed, but then Flush is skipped and the exit
    // code is 1.
    const int nPosted = PostTicksDownTo(hMain, std::atoi(argv[2]));
    std::printf("%d\n", nPosted);
    return nPosted >= 0 && app.Flush() ? 0 : 1;
}

int RunWaitRest(HWND hMain, int, char**) {
    CAppWindows app;
    return AttachTo(app, hMain) && WaitForRestScreen(app, 60000) ? 0 : 1;
}

int RunEndRest(HWND hMain, int, char**) {
    CAppWindows app;
    // The && order matters: the rest screen is asked for only once app is attached.
    return AttachTo(app, hMain) && EndTheRestWithAClick(app, app.RestScreen()) ? 0 : 1;
}

int RunHide(HWND hMain, int, char**) {
    CAppWindows app;
    return AttachTo(app, hMain) && app.HideByOk() ? 0 : 1;
}

int RunEnd(HWND hMain, int, char**) {
    // The process id is read before the close is posted, as the window may be gone afterwards and
    // could no longer name its process.
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hMain, &nProcessId);
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    if (WaitForEnd(nProcessId))
        return 0;
    std::fprintf(stderr, "footprint: the program did not end when its window was closed\n");
    return 1;
}

// RunLongDay stops at each report until a line or the end of input arrives on stdin, so the caller
// has to feed it. With N = 12 there are five reports: before the first rest and after cycles 1, 5,
// 10 and 12.
int RunDay(HWND hMain, int argc, char** argv) {
    CAppWindows app;
    if (!AttachTo(app, hMain))
        return 1;
    return RunLongDay(app, std::atoi(argv[2]), argc > 3 && std::strcmp(argv[3], "standin") == 0);
}

int RunStartTray(HWND, int argc, char** argv) { return TimeStarts(argc, argv, true); }

int RunStartExit(HWND, int argc, char** argv) { return TimeStarts(argc, argv, false); }

int RunLateShellCommand(HWND, int argc, char** argv) {
    // The arguments go by position, so MS can be given only together with S.
    return RunLateShell(argv[2], argc > 3 ? std::atoi(argv[3]) : 25,
                        argc > 4 ? std::atoi(argv[4]) : 3000);
}

int RunCheckResources(HWND, int, char**) { return CheckResourceCounts() ? 0 : 1; }

// One row for both main and Usage. nTitleArg is an index into argv: "input N title" has its title
// at 3, "end title" at 2. pszArgs is only printed, so it must be kept in step with the two numbers
// by hand.
struct Command {
    const char* pszName;
    int nMinArgs;  // arguments after the command's name
    int nTitleArg; // the argument that may name the program's title; 0: the command starts its
                   // own program or none; -1: the default title only
    CommandProc pfnRun;
    const char* pszArgs;
    const char* pszWhat;
};

const Command COMMANDS[] = {
    {"input", 1, 3, RunInput, "N [title]",
     "N small mouse moves (each runs the program's low-level mouse hook once), returning when "
     "the program has handled them"},
    {"work", 1, 3, RunWork, "S [title]",
     "one small mouse move a second for S seconds, as while someone works"},
    {"ticks", 1, 3, RunTicks, "N [title]",
     "posts N one-second timer expiries (WM_TIMER 1) to the window, with a mouse move before "
     "every third, so each of them counts"},
    {"countdown", 1, -1, RunCountdown, "S",
     "posts ticks as above until Somnavel's caption shows S or fewer seconds left (within the "
     "last 20 seconds without input); prints how many were posted"},
    {"waitrest", 0, -1, RunWaitRest, "", "waits until Somnavel's rest screen is up"},
    {"endrest", 0, -1, RunEndRest, "",
     "ends the rest: 60 rest-screen timer expiries, then a real click on its button; waits "
     "until it has gone"},
    {"hide", 0, -1, RunHide, "",
     "hides Somnavel's window through its OK button, as it is most of the day"},
    {"end", 0, 2, RunEnd, "[title]", "ends the program by closing its window; waits for the end"},
    {"starttray", 2, 0, RunStartTray, "N EXE [ARG]",
     "starts EXE N times; for each start prints the milliseconds until one more tray icon "
     "shows, then closes the program's windows and waits for its end"},
    {"startexit", 2, 0, RunStartExit, "N EXE [ARG]",
     "starts EXE N times; prints the milliseconds until each run has ended"},
    {"day", 1, -1, RunDay, "N [standin]",
     "N whole work/rest cycles of Somnavel, fast, each rest ended by a real click, the tray "
     "answered by a stand-in with standin (by Wine's own otherwise); prints its handles, GDI "
     "and USER objects now and then (LongDay.h)"},
    {"lateshell", 1, 0, RunLateShellCommand, "EXE [S] [MS]",
     "starts EXE behind a stand-in tray window that answers each call only after MS ms (3000) "
     "for S s (25), then at once; prints what the program and input did"},
    {"checkresources", 0, 0, RunCheckResources, "",
     "checks that the counts of handles, GDI and USER objects that day prints follow objects "
     "made and freed"},
};

int Usage() {
    std::fprintf(stderr, "usage: footprint.exe COMMAND ...\n");
    for (const Command& command : COMMANDS)
        std::fprintf(stderr, "  %s %s\n      %s\n", command.pszName, command.pszArgs,
                     command.pszWhat);
    // 2 marks a wrong call, apart from the 1 that the commands return when they fail.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    for (const Command& command : COMMANDS) {
        if (std::strcmp(argv[1], command.pszName) != 0)
            continue;
        // The commands index argv without checking their required arguments and rely on this test:
        // "work" with nMinArgs 1 needs argc of at least 3, so argv[2] exists.
        if (argc < 2 + command.nMinArgs)
            return Usage();
        HWND hMain = nullptr;
        if (command.nTitleArg != 0) {
            // Testing nTitleArg > 0 first keeps -1 from being used as an index, since argc > -1
            // would hold. The widened string is a temporary that lives until the call has
            // returned.
            hMain = FindProgramWindow(WideAscii(command.nTitleArg > 0 && argc > command.nTitleArg
                                                    ? argv[command.nTitleArg]
                                                    : SOMNAVEL_TITLE)
                                          .c_str());
            if (!hMain) {
                std::fprintf(stderr, "footprint: the program's window was not found\n");
                return 1;
            }
        }
        return command.pfnRun(hMain, argc, argv);
    }
    return Usage();
}

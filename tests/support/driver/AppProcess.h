// One running Somnavel.exe, started by the test (or the bench) and ended by it.
#pragma once

#include "AppWindows.h"

#include <windows.h>

#include <string>

// Somnavel.exe as the test starts it: its build path on Wine's drive Z:.
std::string AppExePath();
// The same in UTF-16.
std::wstring AppExePathW();

// Ends the program that an earlier test program left running (one that crashed or was ended
// from outside cannot end its programs): every start would otherwise find it and end at once.
// True if there was one.
bool EndLeftoverProgram();

// How the program is to come up: with its main window, or with its tray icon alone (started
// from the Run value at logon).
enum AppStart { START_SHOWN, START_IN_TRAY };

class CAppProcess : public CAppWindows {
public:
    CAppProcess() = default;
    ~CAppProcess() { End(); }
    CAppProcess(const CAppProcess&) = delete;
    CAppProcess& operator=(const CAppProcess&) = delete;

    // Runs "<path of Somnavel.exe>" followed by strArguments and waits until the main window
    // shows (START_SHOWN), or until it exists with its pages, hidden (START_IN_TRAY). False if
    // it does not come so.
    bool Start(const std::string& strArguments = "", AppStart eStart = START_SHOWN);
    // Runs a command line as given (UTF-16, so that any path can be named) in a current
    // directory (empty: the test's own) and waits for the main window as Start does.
    bool StartCommand(const std::wstring& strCommandLine, const std::wstring& strDirectory,
                      AppStart eStart = START_SHOWN);
    // The same starts without the wait: for a start that is to end by itself, or for several
    // starts at the same moment. WaitForWindows then waits as Start does.
    bool Launch(const std::string& strArguments = "");
    bool LaunchCommand(const std::wstring& strCommandLine, const std::wstring& strDirectory);
    bool WaitForWindows(AppStart eStart = START_SHOWN);
    // Runs the program at strExePath as a Unix shell would start it, `wine` with the variables
    // strVariables ("NAME=value ...", for env) added to the session's environment, and waits
    // for its windows as Start does. What Wine must read before the program's imports are
    // loaded goes so: a variable given by a Windows parent reaches the new process too late
    // for them (WINEDLLOVERRIDES, say). The process started is a Unix one, whose handle tells
    // nothing of the program: the program is found by the object through which a later start
    // finds it, and its window creations are not counted.
    bool StartFromUnix(const std::wstring& strVariables, const std::wstring& strExePath,
                       AppStart eStart = START_SHOWN);
    bool IsRunning() const;
    bool WaitForExit(DWORD nTimeoutMs = 10000);
    // The program's exit code once it has ended; STILL_ACTIVE while it runs.
    DWORD ExitCode() const;
    // From the process's creation to its end as the system timed them, in ms; -1 while it runs.
    LONGLONG LifetimeMs() const;
    // The windows the program has made so far, any kind, as the system reported each creation.
    // The reports come as messages to the thread that started the program: they are counted
    // while it pumps (WaitForExit does), and all have come once it pumps after the end.
    int WindowsMade() const { return m_nWindowsMade; }
    // Ends a program that still runs: through its own exit path, TerminateProcess as a last
    // resort (which would leave its tray icon behind in the shared Wine session).
    void End();

    // The command line exactly as given to CreateProcess (in the ANSI code page).
    const std::string& CommandLine() const { return m_strCommandLine; }

private:
    bool FindWindows(AppStart eStart);
    static void CALLBACK OnWindowEvent(HWINEVENTHOOK hHook, DWORD nEvent, HWND hWnd, LONG nObject,
                                       LONG nChild, DWORD nThread, DWORD nTimeMs);

    std::string m_strCommandLine;
    PROCESS_INFORMATION m_pi{};
    HWINEVENTHOOK m_hWindowEvents = nullptr;
    int m_nWindowsMade = 0;
};

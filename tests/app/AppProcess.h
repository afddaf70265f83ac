// One running Somnavel.exe, started by the test and ended by it.
#pragma once

#include "ProgramIds.h"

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

enum AppPage { PAGE_BASIC = 0, PAGE_REST = 1, PAGE_ABOUT = 2 };

// How the program is to come up: with its main window, or with its tray icon alone (started
// from the Run value at logon).
enum AppStart { START_SHOWN, START_IN_TRAY };

class CAppProcess {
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
    DWORD ProcessId() const { return m_pi.dwProcessId; }
    DWORD ThreadId() const { return m_pi.dwThreadId; }
    HWND MainWindow() const { return m_hMain; }
    HWND Tab() const { return m_hTab; }
    HWND Page(AppPage ePage) const { return m_hPage[ePage]; }
    HWND PageControl(AppPage ePage, int nId) const { return ::GetDlgItem(m_hPage[ePage], nId); }
    HWND MainControl(int nId) const { return ::GetDlgItem(m_hMain, nId); }
    // The rest screen shown now, or null.
    HWND RestScreen() const;
    // A message box owned by hOwner, or null.
    HWND MessageBoxOf(HWND hOwner) const;

    // Texts as the system holds them, UTF-16.
    std::wstring Caption() const;
    // The countdown display of the rest page.
    std::wstring CountdownText() const;

    // Selects tab item nItem (-1: none) as a click on a tab would: TCM_SETCURFOCUS makes the tab
    // control send TCN_SELCHANGE to the main window itself. (A WM_NOTIFY from the test would not
    // arrive: Wine does not carry it across processes.)
    void SelectTab(int nItem) const;
    int SelectedTab() const;

    // Makes the main window the foreground window, so that keys go to it.
    bool BringToFront() const;
    // Gives the keyboard focus to a control of the main window or of a page, as tabbing to it
    // would (WM_NEXTDLGCTL), with the main window in front.
    bool FocusControl(HWND hControl) const;
    // Clicks "确定(&O)"; true if the window is hidden afterwards.
    bool HideByOk() const;
    // The same command without the click, which would first activate the window: hiding the
    // active window hands the foreground on at a moment of Wine's own choosing, so tests that
    // watch the foreground hide the window this way, while another window is active.
    bool HideInactive() const;

    void PostTimer(UINT_PTR nId) const;
    void PostTick() const { PostTimer(TIMER_TICK); }
    void PostBlink() const { PostTimer(TIMER_BLINK); }
    void PostTicks(int nTicks) const;
    void PostBlinks(int nBlinks) const;
    // The shell's callback for a mouse message over the tray icon.
    void PostTrayNotify(UINT nMouseMessage) const;
    void PostCommand(HWND hWnd, int nId) const;

    // Returns once every message posted to the program so far has been handled. A SendMessage
    // round trip would not do: a thread takes sent messages before posted ones. So this posts a
    // harmless marker (a new text limit for the read-only rest-minutes box, far above any text
    // it holds) behind them and waits until the limit has changed. Input given through the
    // system (keys, clicks) is not covered: a thread takes posted messages before input, so a
    // test that gives input waits for its effect instead.
    bool Flush() const;

private:
    bool FindWindows(AppStart eStart);
    static void CALLBACK OnWindowEvent(HWINEVENTHOOK hHook, DWORD nEvent, HWND hWnd, LONG nObject,
                                       LONG nChild, DWORD nThread, DWORD nTimeMs);

    std::string m_strCommandLine;
    PROCESS_INFORMATION m_pi{};
    HWINEVENTHOOK m_hWindowEvents = nullptr;
    int m_nWindowsMade = 0;
    HWND m_hMain = nullptr;
    HWND m_hTab = nullptr;
    HWND m_hPage[3] = {};
};

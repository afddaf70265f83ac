// The windows of a running Somnavel.exe, seen and driven from outside: what the tests and the
// bench read, post and wait for. Found from the main window (Attach), or by the process that
// started the program (CAppProcess).
#pragma once

#include "ProgramIds.h"

#include <windows.h>

#include <string>

enum AppPage { PAGE_BASIC = 0, PAGE_REST = 1, PAGE_ABOUT = 2 };

class CAppWindows {
public:
    // Takes the program whose main window hMain is, with its tab control and pages. False when
    // not all three pages are there (yet).
    bool Attach(HWND hMain);

    DWORD ProcessId() const { return m_nProcessId; }
    DWORD ThreadId() const { return m_nThreadId; }
    HWND MainWindow() const { return m_hMain; }
    HWND Tab() const { return m_hTab; }
    HWND Page(AppPage ePage) const { return m_hPage[ePage]; }
    HWND PageControl(AppPage ePage, int nId) const { return ::GetDlgItem(m_hPage[ePage], nId); }
    HWND MainControl(int nId) const { return ::GetDlgItem(m_hMain, nId); }
    // The rest screen shown now, or null.
    HWND RestScreen() const;
    // The countdown notice of the last seconds, shown or hidden; null until it was first made.
    HWND CountdownNotice() const;
    // The same while it shows, else null.
    HWND ShownNotice() const;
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

protected:
    // Forgets the windows; the program is nProcessId's, its windows nThreadId's.
    void Reset(DWORD nProcessId, DWORD nThreadId);

    DWORD m_nProcessId = 0;
    DWORD m_nThreadId = 0;
    HWND m_hMain = nullptr;
    HWND m_hTab = nullptr;
    HWND m_hPage[3] = {};
};

// A top-level dialog of the process with a child of id nChildId, or null.
HWND FindOwnedDialog(DWORD nProcessId, int nChildId);

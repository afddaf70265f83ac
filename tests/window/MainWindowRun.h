// Runs the real main window (CSomnavelDlg) in the test program and drives it from a second
// thread.
//
// The calling thread (the test's main thread) is the window's user-interface thread: it runs
// CSomnavelDlg::DoModal and, once that has returned, pumps messages until the script has
// finished. The script runs on a driver thread: it posts messages the way a timer would and can
// run a function on the user-interface thread between two of its messages, in whatever loop
// that thread is (the main window's or a rest screen's nested in it).
#pragma once

#include <windows.h>

#include <functional>

class CMainDriver {
public:
    HWND Main() const { return m_hMain; }

    // Runs fn on the user-interface thread and waits for it. Everything posted to that thread
    // before has been dispatched when it returns.
    bool OnUiThread(const std::function<void()>& fn, DWORD dwMs = 10000);
    bool Sync() {
        return OnUiThread([] {});
    }

    // n work seconds with input in each: the credit an input event grants, then the tick
    // timer's message, handled one after the other on the user-interface thread.
    bool ActiveTicks(int n);

    // The rest screen shown now (a dialog of the user-interface thread), or null.
    HWND RestScreen() const;
    // Waits for a rest screen, gives it a full rest (one posted rest-timer message per second)
    // and clicks its continue button; true once the screen has gone.
    bool FinishRest();

private:
    friend void RunMainWindow(const std::function<void(CMainDriver&)>& script);

    DWORD m_dwUiThread = 0;
    HWND m_hMain = nullptr;
};

// Creates a CSomnavelDlg, runs it modally on this thread while script drives it, and ends it
// through its cancel command when the script has finished.
void RunMainWindow(const std::function<void(CMainDriver&)>& script);

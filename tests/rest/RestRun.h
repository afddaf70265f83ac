// Runs one rest screen for real and drives it from a second thread.
//
// The calling thread (the test's main thread) is the rest screen's user-interface thread: it
// runs MaskDlg::DoModal and, once that has returned, goes on pumping messages until the
// script has finished, so that hooks left behind would still be called and show up. The
// script runs on a driver thread and works the real window the way another program could
// (posted timer messages and clicks, window texts, pixels), plus one thing only a test can:
// running a function on the user-interface thread from inside its message loop, which also
// serves as a round trip behind everything posted before it.
#pragma once

#include "Wait.h"
#include "Win32Test.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

class CRestDriver {
public:
    // The rest screen window, found when the run starts; null if none appeared.
    HWND Screen() const { return m_hScreen; }
    HWND Control(const char* pszClass) const;

    // Runs fn on the user-interface thread between two of its messages and waits for it.
    // Everything posted to that thread before has been dispatched when it returns.
    bool OnUiThread(const std::function<void()>& fn, DWORD dwMs = 5000);
    bool Sync() {
        return OnUiThread([] {});
    }

    // n rest seconds: WM_TIMER with the rest timer's id, posted as the timer would.
    void Tick(int n = 1);
    // A click on the continue button: posted, since it may open a message box.
    void ClickContinue();
    std::wstring Elapsed() const;

    // The message box owned by the rest screen, if one is open.
    HWND FindMessageBox() const;
    HWND WaitForMessageBox(DWORD dwMs = 5000) const;
    // Clicks the message box's OK button and waits until the box has gone.
    bool DismissMessageBox(HWND hBox) const;

    // True once DoModal has returned (within dwMs); then Result() is its value.
    bool WaitForEnd(DWORD dwMs = 5000) const;
    bool HasEnded() const { return m_bEnded.load(); }
    INT_PTR Result() const { return m_nResult.load(); }

private:
    friend INT_PTR RunRest(const std::function<void(CRestDriver&)>& script);

    DWORD m_dwUiThread = 0;
    HWND m_hScreen = nullptr;
    std::atomic<bool> m_bEnded{false};
    std::atomic<INT_PTR> m_nResult{0};
};

// Constructs a MaskDlg, runs it modally on this thread while script drives it, and returns
// what DoModal returned. If the script leaves the rest screen up (a failed assertion), the
// run is ended through a cancel, or failing that by destroying the window.
INT_PTR RunRest(const std::function<void(CRestDriver&)>& script);

// A window's rectangle in the client coordinates of another.
RECT RectIn(HWND hWnd, HWND hReference);

// Texts as the system holds them, UTF-16.
inline const std::wstring kReminderCaption = L"友情提示";
// The elapsed text: "%02d时%02d分%02d秒".
std::wstring ElapsedText(int nHours, int nMinutes, int nSeconds);

/*
 * Runs the modal main dialog on the calling thread while a second thread finds it, runs the test's
 * script and closes it. The driver finds a window by a control it holds and reaches it by posted
 * messages or through CallOnUiThread, which needs the hook that RunMainWindow installs first. Two
 * signals order the end: bEnded tells the driver that DoModal has returned, and hScriptDone tells
 * the calling thread that the driver needs no more messages served.
 */
#include "MainWindowRun.h"

#include "SomnavelDlg.h"
#include "UiCall.h"
#include "Wait.h"
#include "Win32Test.h"
#include "WorkCountdown.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The application object the main window asks for its icon.
CWinApp g_app;

// The thread's visible dialog that holds control nId, or null.
HWND FindDialogWith(DWORD dwThread, int nId) {
    struct CFind {
        int nId;
        HWND hFound;
    } find{nId, nullptr};
    ::EnumThreadWindows(
        dwThread,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pFind = reinterpret_cast<CFind*>(lParam);
            if (ClassNameOf(hWnd) == "#32770" && ::IsWindowVisible(hWnd) &&
                ::GetDlgItem(hWnd, pFind->nId)) {
                pFind->hFound = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.hFound;
}

} // namespace

bool CMainDriver::OnUiThread(const std::function<void()>& fn, DWORD dwMs) {
    return CallOnUiThread(m_dwUiThread, fn, dwMs);
}

bool CMainDriver::ActiveTicks(int n) {
    const HWND hMain = m_hMain;
    return OnUiThread(
        [hMain, n] {
            for (int i = 0; i < n; ++i) {
                // The credit is set again before each tick, so a tick does not depend on what the
                // one before it left.
                g_nActivityCredit = ACTIVITY_CREDIT;
                ::SendMessageA(hMain, WM_TIMER, TIMER_TICK, 0);
            }
        },
        10000 + 50 * static_cast<DWORD>(n));
}

HWND CMainDriver::RestScreen() const { return FindDialogWith(m_dwUiThread, IDC_REST_ELAPSED); }

bool CMainDriver::FinishRest() {
    HWND hScreen = nullptr;
    if (!PollUntil([&] { return (hScreen = RestScreen()) != nullptr; }))
        return false;
    for (int n = 0; n < 60; ++n)
        ::PostMessageA(hScreen, WM_TIMER, 1, 0);
    // The 60 messages are handled by the time Sync returns; if it fails, no click is posted.
    if (!Sync())
        return false;
    ::PostMessageA(::GetDlgItem(hScreen, IDOK), BM_CLICK, 0, 0);
    return PollUntil([&] { return !::IsWindow(hScreen); }) && Sync();
}

void RunMainWindow(const std::function<void(CMainDriver&)>& script) {
    CMainDriver driver;
    driver.m_dwUiThread = ::GetCurrentThreadId();
    const CUiCallHook callHook(driver.m_dwUiThread);
    ASSERT_TRUE(callHook.IsActive());
    HANDLE hScriptDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> bEnded{false};

    std::thread thread([&] {
        const bool bFound = PollUntil(
            [&] {
                driver.m_hMain = FindDialogWith(driver.m_dwUiThread, IDC_TAB);
                return driver.m_hMain || bEnded;
            },
            10000);
        if (bFound && driver.m_hMain && driver.Sync())
            script(driver);
        else
            ADD_FAILURE() << "no main window appeared";
        // A rest screen left open first, then the main window.
        if (HWND hScreen = driver.RestScreen())
            driver.OnUiThread([hScreen] { ::DestroyWindow(hScreen); });
        if (driver.m_hMain)
            ::PostMessageA(driver.m_hMain, WM_COMMAND, IDCANCEL, 0);
        if (!PollUntil([&] { return bEnded.load(); }))
            ADD_FAILURE() << "the main window did not end; the test program will hang";
        ::SetEvent(hScriptDone);
    });

    {
        CSomnavelDlg dlg;
        // dlg lives on this stack, so the application's pointer to it is cleared again before the
        // block ends.
        g_app.m_pMainWnd = &dlg;
        dlg.DoModal();
        g_app.m_pMainWnd = nullptr;
    }
    bEnded = true;

    // The driver may still be inside a call that needs this thread to take messages, so the queue
    // is served until it signals; a plain join would leave that call waiting until its time ran
    // out.
    PumpUntilSignaled(hScriptDone);
    thread.join();
    ::CloseHandle(hScriptDone);
}

#include "MainWindowRun.h"

#include "SomnavelDlg.h"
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

struct CUiCall {
    std::function<void()> fn;
    std::atomic<bool> bDone{false};
};

const UINT g_msgUiCall = ::RegisterWindowMessageA("SomnavelTest.MainUiCall");

// Sees every message the user-interface thread takes from its queue, in whatever loop.
LRESULT CALLBACK UiCallHook(int nCode, WPARAM wParam, LPARAM lParam) {
    auto* pMsg = reinterpret_cast<MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && pMsg->message == g_msgUiCall) {
        auto* pCall = reinterpret_cast<std::shared_ptr<CUiCall>*>(pMsg->lParam);
        (*pCall)->fn();
        (*pCall)->bDone = true;
        delete pCall;
        pMsg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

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

bool WaitFor(const std::function<bool()>& pred, DWORD dwMs) {
    const DWORD dwStart = ::GetTickCount();
    for (;;) {
        if (pred())
            return true;
        if (::GetTickCount() - dwStart >= dwMs)
            return false;
        ::Sleep(2);
    }
}

bool CMainDriver::OnUiThread(const std::function<void()>& fn, DWORD dwMs) {
    auto call = std::make_shared<CUiCall>();
    call->fn = fn;
    // The hook owns the extra reference once the message is posted; a call that never runs
    // leaks it rather than leaving it dangling.
    auto* pRef = new std::shared_ptr<CUiCall>(call);
    if (!::PostThreadMessageA(m_dwUiThread, g_msgUiCall, 0, reinterpret_cast<LPARAM>(pRef))) {
        delete pRef;
        return false;
    }
    return WaitFor([&] { return call->bDone.load(); }, dwMs);
}

bool CMainDriver::ActiveTicks(int n) {
    const HWND hMain = m_hMain;
    return OnUiThread(
        [hMain, n] {
            for (int i = 0; i < n; ++i) {
                g_nActivityCredit = ACTIVITY_CREDIT;
                ::SendMessageA(hMain, WM_TIMER, TIMER_TICK, 0);
            }
        },
        10000 + 50 * static_cast<DWORD>(n));
}

HWND CMainDriver::RestScreen() const { return FindDialogWith(m_dwUiThread, IDC_REST_ELAPSED); }

bool CMainDriver::FinishRest() {
    HWND hScreen = nullptr;
    if (!WaitFor([&] { return (hScreen = RestScreen()) != nullptr; }))
        return false;
    for (int n = 0; n < 60; ++n)
        ::PostMessageA(hScreen, WM_TIMER, 1, 0);
    if (!Sync())
        return false;
    ::PostMessageA(::GetDlgItem(hScreen, IDOK), BM_CLICK, 0, 0);
    return WaitFor([&] { return !::IsWindow(hScreen); }) && Sync();
}

void RunMainWindow(const std::function<void(CMainDriver&)>& script) {
    CMainDriver driver;
    driver.m_dwUiThread = ::GetCurrentThreadId();
    HHOOK hCallHook = ::SetWindowsHookExA(WH_GETMESSAGE, UiCallHook, nullptr, driver.m_dwUiThread);
    ASSERT_NE(hCallHook, nullptr);
    HANDLE hScriptDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> bEnded{false};

    std::thread thread([&] {
        const bool bFound = WaitFor(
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
        if (!WaitFor([&] { return bEnded.load(); }))
            ADD_FAILURE() << "the main window did not end; the test program will hang";
        ::SetEvent(hScriptDone);
    });

    {
        CSomnavelDlg dlg;
        g_app.m_pMainWnd = &dlg;
        dlg.DoModal();
        g_app.m_pMainWnd = nullptr;
    }
    bEnded = true;

    while (::MsgWaitForMultipleObjects(1, &hScriptDone, FALSE, INFINITE, QS_ALLINPUT) !=
           WAIT_OBJECT_0) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    thread.join();
    ::CloseHandle(hScriptDone);
    ::UnhookWindowsHookEx(hCallHook);
}

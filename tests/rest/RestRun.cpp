/*
 * Two threads share one CRestDriver: the calling thread stays in DoModal while a second one polls
 * for the dialog, runs the script and ends whatever the script left open. Ticks and clicks are
 * posted and then followed by a round trip through the user-interface thread, so the script goes
 * on only after they were dispatched. m_bEnded reports the end of DoModal to the script, and an
 * event reports the end of the script back, after which the thread is joined.
 */
#include "RestRun.h"

#include "MaskDlg.h"
#include "UiCall.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <thread>

namespace {

struct CFindWindow {
    HWND hOwner;
    HWND hFound;
};

// The thread's visible dialog owned by hOwner (null: the rest screen, which has no owner).
HWND FindDialog(DWORD dwThread, HWND hOwner) {
    CFindWindow find{hOwner, nullptr};
    ::EnumThreadWindows(
        dwThread,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pFind = reinterpret_cast<CFindWindow*>(lParam);
            // Message boxes have the dialog class #32770 as well, so the owner decides: null finds
            // the rest screen, the rest screen's handle finds its box.
            if (ClassNameOf(hWnd) == "#32770" && ::IsWindowVisible(hWnd) &&
                ::GetWindow(hWnd, GW_OWNER) == pFind->hOwner) {
                pFind->hFound = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.hFound;
}

struct CFindChild {
    const char* pszClass;
    HWND hFound;
};

HWND FindChild(HWND hParent, const char* pszClass) {
    CFindChild find{pszClass, nullptr};
    ::EnumChildWindows(
        hParent,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pFind = reinterpret_cast<CFindChild*>(lParam);
            // Window class names ignore case, hence _stricmp. The first match ends the search,
            // which also covers children of children.
            if (_stricmp(ClassNameOf(hWnd).c_str(), pFind->pszClass) == 0) {
                pFind->hFound = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.hFound;
}

// Brings a run that the script left open (it had seen enough, or an assertion failed) to an
// end: a cancel first, then destruction.
void EndLeftoverRun(CRestDriver& driver) {
    if (driver.WaitForEnd(0) || !driver.Screen())
        return;
    // An open box runs its own message loop inside DoModal, which cannot return before the box is
    // closed.
    if (HWND hBox = driver.FindMessageBox())
        driver.DismissMessageBox(hBox);
    ::PostMessageA(driver.Screen(), WM_COMMAND, IDCANCEL, 0);
    if (driver.WaitForEnd())
        return;
    HWND hScreen = driver.Screen();
    // A window can be destroyed only by the thread that created it. The handle is captured by
    // value because a call that timed out may still run later.
    driver.OnUiThread([hScreen] { ::DestroyWindow(hScreen); });
    if (!driver.WaitForEnd())
        ADD_FAILURE() << "the rest screen could not be ended; the test program will hang";
}

} // namespace

RECT RectIn(HWND hWnd, HWND hReference) {
    RECT rc{};
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, hReference, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::wstring ElapsedText(int nHours, int nMinutes, int nSeconds) {
    wchar_t sz[32];
    std::swprintf(sz, 32, L"%02d时%02d分%02d秒", nHours, nMinutes, nSeconds);
    return sz;
}

HWND CRestDriver::Control(const char* pszClass) const { return FindChild(m_hScreen, pszClass); }

bool CRestDriver::OnUiThread(const std::function<void()>& fn, DWORD dwMs) {
    return CallOnUiThread(m_dwUiThread, fn, dwMs);
}

// Posted timer messages queue up one by one, while a real timer's are merged, so n posts are n
// ticks. The time limit grows with n: 61 ticks get 5000 + 20 * 61 = 6220 ms.
void CRestDriver::Tick(int n) {
    for (int i = 0; i < n; ++i)
        ::PostMessageA(m_hScreen, WM_TIMER, TIMER_REST_TICK, 0);
    // Each tick rewrites the display, a few milliseconds under Wine.
    EXPECT_TRUE(OnUiThread([] {}, 5000 + 20 * static_cast<DWORD>(n)));
}

void CRestDriver::ClickContinue() {
    ::PostMessageA(::GetDlgItem(m_hScreen, IDOK), BM_CLICK, 0, 0);
    // Returns even with a message box open, since the box's loop takes messages from the same
    // queue.
    EXPECT_TRUE(Sync());
}

std::wstring CRestDriver::Elapsed() const {
    return WindowTextOf(::GetDlgItem(m_hScreen, IDC_REST_ELAPSED));
}

HWND CRestDriver::FindMessageBox() const {
    // With a null owner FindDialog would look for the rest screen itself, not for a box.
    return m_hScreen ? FindDialog(m_dwUiThread, m_hScreen) : nullptr;
}

HWND CRestDriver::WaitForMessageBox(DWORD dwMs) const {
    HWND hBox = nullptr;
    PollUntil([&] { return (hBox = FindMessageBox()) != nullptr; }, dwMs);
    return hBox;
}

bool CRestDriver::DismissMessageBox(HWND hBox) const {
    ::PostMessageA(::GetDlgItem(hBox, IDOK), BM_CLICK, 0, 0);
    return PollUntil([&] { return !::IsWindow(hBox); });
}

bool CRestDriver::WaitForEnd(DWORD dwMs) const {
    return PollUntil([&] { return m_bEnded.load(); }, dwMs);
}

INT_PTR RunRest(const std::function<void(CRestDriver&)>& script) {
    CRestDriver driver;
    driver.m_dwUiThread = ::GetCurrentThreadId();
    // Set before the script thread starts, whose first Sync() needs it, and removed after the
    // join.
    const CUiCallHook callHook(driver.m_dwUiThread);
    EXPECT_TRUE(callHook.IsActive());
    HANDLE hScriptDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);

    std::thread thread([&] {
        const bool bFound = PollUntil(
            [&] {
                driver.m_hScreen = FindDialog(driver.m_dwUiThread, nullptr);
                // Also stops when DoModal has returned without a dialog, instead of using up the
                // whole wait.
                return driver.m_hScreen || driver.m_bEnded;
            },
            10000);
        if (bFound && driver.m_hScreen && driver.Sync()) {
            script(driver);
        } else {
            ADD_FAILURE() << "no rest screen appeared";
        }
        EndLeftoverRun(driver);
        ::SetEvent(hScriptDone);
    });

    {
        MaskDlg dlg;
        driver.m_nResult = dlg.DoModal();
    }
    // Set after the result is stored and the dialog object destroyed, so a script that sees the
    // end can read Result().
    driver.m_bEnded = true;

    // A plain wait would block the script's OnUiThread calls, which run only while this thread
    // takes messages.
    PumpUntilSignaled(hScriptDone);
    thread.join();
    ::CloseHandle(hScriptDone);
    return driver.m_nResult;
}

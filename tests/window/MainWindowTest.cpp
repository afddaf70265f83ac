// The main window in the test's own process: its icons, and what it does when the system
// refuses one of its timers. SetTimer, KillTimer and Shell_NotifyIconA go through this program's
// import table, where the tests swap them: every timer is made with the longest period there
// is (so only the ticks a test posts count), a chosen timer can be refused, and the tray calls
// are recorded instead of reaching the shell.
#include "IconImage.h"
#include "ImportPatch.h"
#include "MainWindowRun.h"
#include "SomnavelDlg.h"
#include "WorkCountdown.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct CTimerCall {
    HWND hWnd;
    bool bKill;
    UINT_PTR nIDEvent;
    bool bDone; // SetTimer: a timer was made; KillTimer: one was destroyed
};

struct CTrayCall {
    DWORD dwMessage;
    HICON hIcon;
    std::string strTip;
};

std::mutex g_mutex;
std::vector<CTimerCall> g_timerCalls;
std::vector<CTrayCall> g_trayCalls;
HWND g_hRefusedWnd = nullptr;
UINT_PTR g_nRefusedTimer = 0;
int g_nRefusalsLeft = 0;

using SetTimerFn = decltype(&::SetTimer);
using KillTimerFn = decltype(&::KillTimer);
SetTimerFn g_pfnSetTimer = nullptr;
KillTimerFn g_pfnKillTimer = nullptr;

UINT_PTR WINAPI TestSetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT /*nElapse*/, TIMERPROC pfn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    UINT_PTR nResult = 0;
    if (hWnd == g_hRefusedWnd && nIDEvent == g_nRefusedTimer && g_nRefusalsLeft > 0)
        --g_nRefusalsLeft;
    else
        nResult = g_pfnSetTimer(hWnd, nIDEvent, USER_TIMER_MAXIMUM, pfn);
    g_timerCalls.push_back({hWnd, false, nIDEvent, nResult != 0});
    return nResult;
}

BOOL WINAPI TestKillTimer(HWND hWnd, UINT_PTR nIDEvent) {
    const BOOL bResult = g_pfnKillTimer(hWnd, nIDEvent);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_timerCalls.push_back({hWnd, true, nIDEvent, bResult != FALSE});
    return bResult;
}

BOOL WINAPI TestShellNotifyIcon(DWORD dwMessage, PNOTIFYICONDATAA pData) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_trayCalls.push_back({dwMessage, pData->hIcon, pData->szTip});
    return TRUE;
}

// The three replacements for the life of the object.
class CWindowPlatform {
public:
    CWindowPlatform()
        : m_setTimer("user32.dll", "SetTimer", reinterpret_cast<const void*>(&TestSetTimer)),
          m_killTimer("user32.dll", "KillTimer", reinterpret_cast<const void*>(&TestKillTimer)),
          m_tray("shell32.dll", "Shell_NotifyIconA",
                 reinterpret_cast<const void*>(&TestShellNotifyIcon)) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_timerCalls.clear();
        g_trayCalls.clear();
        g_nRefusalsLeft = 0;
        g_pfnSetTimer = m_setTimer.Original<SetTimerFn>();
        g_pfnKillTimer = m_killTimer.Original<KillTimerFn>();
    }
    bool IsActive() const {
        return m_setTimer.IsActive() && m_killTimer.IsActive() && m_tray.IsActive();
    }

    // The next nTimes SetTimer calls for timer nIDEvent of hWnd make no timer and return 0.
    static void Refuse(HWND hWnd, UINT_PTR nIDEvent, int nTimes) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_hRefusedWnd = hWnd;
        g_nRefusedTimer = nIDEvent;
        g_nRefusalsLeft = nTimes;
    }
    static std::vector<CTimerCall> TimerCalls(size_t nFrom = 0) {
        std::lock_guard<std::mutex> lock(g_mutex);
        return std::vector<CTimerCall>(g_timerCalls.begin() + static_cast<long>(nFrom),
                                       g_timerCalls.end());
    }
    static std::vector<CTrayCall> TrayCalls(size_t nFrom = 0) {
        std::lock_guard<std::mutex> lock(g_mutex);
        return std::vector<CTrayCall>(g_trayCalls.begin() + static_cast<long>(nFrom),
                                      g_trayCalls.end());
    }

private:
    CImportPatch m_setTimer;
    CImportPatch m_killTimer;
    CImportPatch m_tray;
};

HICON OwnIcon(int nId) { return ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nId)); }

// The SetTimer calls for one timer of one window.
std::vector<CTimerCall> SetTimerCalls(const std::vector<CTimerCall>& vecCalls, HWND hWnd,
                                      UINT_PTR nId) {
    std::vector<CTimerCall> vecSet;
    for (const CTimerCall& call : vecCalls)
        if (!call.bKill && call.hWnd == hWnd && call.nIDEvent == nId)
            vecSet.push_back(call);
    return vecSet;
}

} // namespace

// Caption and task-switch icons and the icon dragged for a minimized window are the program's
// own icon.
TEST(MainWindowTest, IconsAreTheProgramIcon) {
    CWindowPlatform platform;
    ASSERT_TRUE(platform.IsActive());
    const std::string strProgram = IconImage(OwnIcon(IDR_MAINFRAME));
    ASSERT_FALSE(strProgram.empty());
    ASSERT_NE(strProgram, IconImage(OwnIcon(IDI_DIGIT_0))) << "the images tell icons apart";
    RunMainWindow([&](CMainDriver& driver) {
        const struct {
            const char* pszName;
            UINT nMsg;
            WPARAM wParam;
        } ASKS[] = {{"WM_GETICON ICON_BIG", WM_GETICON, ICON_BIG},
                    {"WM_GETICON ICON_SMALL", WM_GETICON, ICON_SMALL},
                    {"WM_QUERYDRAGICON", WM_QUERYDRAGICON, 0}};
        for (const auto& ask : ASKS) {
            const auto hIcon =
                reinterpret_cast<HICON>(::SendMessageA(driver.Main(), ask.nMsg, ask.wParam, 0));
            EXPECT_TRUE(IconImage(hIcon) == strProgram)
                << ask.pszName << " is not the program icon";
        }
    });
}

// The blink timer of the last seconds is refused each time until the digits are due: the tick
// that shows the first digit still shows it, and the tick after it asks for the timer again and
// gets it.
TEST(MainWindowTest, RefusedBlinkTimerIsAskedForAgainAtTheNextTick) {
    CWindowPlatform platform;
    ASSERT_TRUE(platform.IsActive());
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(driver.ActiveTicks(WORK_PERIOD_SECONDS - FINAL_COUNT_SECONDS));
        ASSERT_TRUE(
            SetTimerCalls(CWindowPlatform::TimerCalls(), driver.Main(), TIMER_BLINK).empty());
        // Seconds 19 to 9 left: every request is refused.
        CWindowPlatform::Refuse(driver.Main(), TIMER_BLINK,
                                FINAL_COUNT_SECONDS - DIGIT_ICON_SECONDS + 1);
        for (int nLeft = FINAL_COUNT_SECONDS - 1; nLeft >= 7; --nLeft) {
            SCOPED_TRACE(std::to_string(nLeft) + " seconds left");
            const size_t nTimerFrom = CWindowPlatform::TimerCalls().size();
            const size_t nTrayFrom = CWindowPlatform::TrayCalls().size();
            ASSERT_TRUE(driver.ActiveTicks(1));
            const std::vector<CTimerCall> vecBlink =
                SetTimerCalls(CWindowPlatform::TimerCalls(nTimerFrom), driver.Main(), TIMER_BLINK);
            if (nLeft >= DIGIT_ICON_SECONDS - 2) {
                ASSERT_EQ(1u, vecBlink.size()) << "the blink timer was not asked for";
                EXPECT_EQ(nLeft == DIGIT_ICON_SECONDS - 2, vecBlink[0].bDone);
            } else {
                EXPECT_TRUE(vecBlink.empty()) << "the blink timer runs: asked for again";
            }
            std::vector<HICON> vecIcons;
            for (const CTrayCall& call : CWindowPlatform::TrayCalls(nTrayFrom))
                vecIcons.push_back(call.hIcon);
            ASSERT_FALSE(vecIcons.empty());
            // The digit shown last; no blink message is posted, so it stays.
            const HICON hExpected =
                nLeft >= DIGIT_ICON_SECONDS
                    ? OwnIcon(IDR_MAINFRAME)
                    : OwnIcon(IDI_DIGIT_0 + std::max(nLeft, DIGIT_ICON_SECONDS - 2));
            EXPECT_EQ(hExpected, vecIcons.back());
        }
    });
}

// The tick timer is refused when the next work period starts after a rest. Nothing asks for it
// again: the window is left without a tick, its caption and tooltip keep the last second
// before the rest, and the blink timer of the last seconds, which only a tick stops, runs on.
// What the user gets is measured here as it is; no further rest ever comes.
TEST(MainWindowTest, RefusedTickTimerAfterARestLeavesTheWindowWithoutATick) {
    CWindowPlatform platform;
    ASSERT_TRUE(platform.IsActive());
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(driver.ActiveTicks(WORK_PERIOD_SECONDS - 1));
        char szBefore[256] = "";
        ::GetWindowTextA(driver.Main(), szBefore, sizeof szBefore);
        const std::string strTipBefore = CWindowPlatform::TrayCalls().back().strTip;

        CWindowPlatform::Refuse(driver.Main(), TIMER_TICK, 1);
        const size_t nTimerFrom = CWindowPlatform::TimerCalls().size();
        ::PostMessageA(driver.Main(), WM_TIMER, TIMER_TICK, 0);
        ASSERT_TRUE(driver.FinishRest());
        const std::vector<CTimerCall> vecAfter = CWindowPlatform::TimerCalls(nTimerFrom);
        const std::vector<CTimerCall> vecTick = SetTimerCalls(vecAfter, driver.Main(), TIMER_TICK);
        ASSERT_EQ(1u, vecTick.size()) << "the next period did not ask for its tick timer";
        EXPECT_FALSE(vecTick[0].bDone);

        // No tick timer exists: KillTimer finds none (it would end one that did).
        BOOL bTickTimer = TRUE;
        ASSERT_TRUE(
            driver.OnUiThread([&] { bTickTimer = ::KillTimer(driver.Main(), TIMER_TICK); }));
        EXPECT_FALSE(bTickTimer) << "a tick timer runs after all";

        // The blink timer, started 19 seconds before the rest, was never ended.
        bool bBlinkKilled = false;
        for (const CTimerCall& call : vecAfter)
            bBlinkKilled = bBlinkKilled || (call.bKill && call.hWnd == driver.Main() &&
                                            call.nIDEvent == TIMER_BLINK);
        EXPECT_FALSE(bBlinkKilled);
        BOOL bBlinkTimer = FALSE;
        ASSERT_TRUE(driver.OnUiThread([&] {
            bBlinkTimer = ::KillTimer(driver.Main(), TIMER_BLINK);
            if (bBlinkTimer)
                ::SetTimer(driver.Main(), TIMER_BLINK, TIMER_BLINK_MS, nullptr);
        }));
        EXPECT_TRUE(bBlinkTimer) << "the blink timer was ended";

        // Each blink (ten a second) sends the normal icon and the stale tooltip to the shell.
        const size_t nTrayFrom = CWindowPlatform::TrayCalls().size();
        for (int n = 0; n < 10; ++n)
            ::PostMessageA(driver.Main(), WM_TIMER, TIMER_BLINK, 0);
        ASSERT_TRUE(driver.Sync());
        const std::vector<CTrayCall> vecBlinks = CWindowPlatform::TrayCalls(nTrayFrom);
        EXPECT_EQ(10u, vecBlinks.size());
        for (const CTrayCall& call : vecBlinks) {
            EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), call.dwMessage);
            EXPECT_EQ(OwnIcon(IDR_MAINFRAME), call.hIcon);
            EXPECT_EQ(strTipBefore, call.strTip);
        }
        char szAfter[256] = "";
        ::GetWindowTextA(driver.Main(), szAfter, sizeof szAfter);
        EXPECT_STREQ(szBefore, szAfter);
        EXPECT_NE(std::string::npos, std::string(szAfter).find("[00:00:01]")) << szAfter;
        EXPECT_EQ(nullptr, driver.RestScreen());
    });
}

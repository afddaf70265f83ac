// The main window in the test's own process: its icons, the tray record it hands the shell, and
// what it does when the system refuses one of its timers or the rest screen's (see
// WindowPlatform.h for what the test program swaps in).
#include "IconImage.h"
#include "Input.h"
#include "MainWindowRun.h"
#include "MaskDlgIds.h"
#include "PlatformFaults.h"
#include "RestSession.h"
#include "SomnavelDlg.h"
#include "Wait.h"
#include "WindowPlatform.h"
#include "Win32Test.h"
#include "WorkCountdown.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool HasCall(const std::vector<CTimerCall>& vecCalls, HWND hWnd, bool bKill, UINT_PTR nId) {
    return std::any_of(vecCalls.begin(), vecCalls.end(), [&](const CTimerCall& call) {
        return call.hWnd == hWnd && call.bKill == bKill && call.nIDEvent == nId;
    });
}

// Whether a timer of the window runs, as its SetTimer and KillTimer calls since the platform
// was swapped in left it: a granted SetTimer makes it, a refused one leaves it as it was.
bool IsTimerRunning(HWND hWnd, UINT_PTR nId) {
    bool bRunning = false;
    for (const CTimerCall& call : CWindowPlatform::TimerCalls())
        if (call.hWnd == hWnd && call.nIDEvent == nId && (call.bKill || call.bDone))
            bRunning = !call.bKill;
    return bRunning;
}

// After one counted tick with more than 20 seconds left: the countdown moved on, the blink
// timer was stopped at that tick and the tray shows the normal icon with the new text.
void ExpectCountingWithoutBlink(CMainDriver& driver, const std::wstring& strCountdown) {
    const size_t nTimerFrom = CWindowPlatform::TimerCalls().size();
    const size_t nTrayFrom = CWindowPlatform::TrayCalls().size();
    ASSERT_TRUE(driver.ActiveTicks(1));
    const std::wstring strCaption = WindowTextOf(driver.Main());
    EXPECT_NE(std::wstring::npos, strCaption.find(L"[" + strCountdown + L"]")) << strCaption;
    EXPECT_TRUE(HasCall(CWindowPlatform::TimerCalls(nTimerFrom), driver.Main(), true, TIMER_BLINK))
        << "the tick did not stop the blink timer";
    const std::vector<CTrayCall> vecTray = CWindowPlatform::TrayCalls(nTrayFrom);
    ASSERT_FALSE(vecTray.empty());
    EXPECT_EQ(OwnIcon(IDR_MAINFRAME), vecTray.back().hIcon);
    EXPECT_NE(std::wstring::npos, vecTray.back().strTip.find(L"[" + strCountdown + L"]"));
}

// One tick of the tick timer, handled before this returns.
bool Tick(CMainDriver& driver) {
    const HWND hMain = driver.Main();
    return driver.OnUiThread([hMain] { ::SendMessageA(hMain, WM_TIMER, TIMER_TICK, 0); });
}

} // namespace

// Every tray call hands the shell the 64-bit platform's full record (NOTIFYICONDATAW of Windows
// Vista and later, 976 bytes), not an older, smaller version's: the add, the modifications of a
// tick and of the blink, and the delete at the end.
TEST(MainWindowTest, TrayCallsHandTheFullRecord) {
    CWindowPlatform platform;
    ASSERT_TRUE(platform.IsActive());
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(driver.ActiveTicks(WORK_PERIOD_SECONDS - 5));
        ::PostMessageA(driver.Main(), WM_TIMER, TIMER_BLINK, 0);
        ASSERT_TRUE(driver.Sync());
    });
    const std::vector<CTrayCall> vecCalls = CWindowPlatform::TrayCalls();
    ASSERT_LE(3u, vecCalls.size());
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), vecCalls.front().dwMessage);
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), vecCalls.back().dwMessage);
    for (const CTrayCall& call : vecCalls)
        EXPECT_EQ(976u, call.cbSize) << "tray call " << call.dwMessage;
}

// The system refuses the rest screen's timer: no rest second comes, and the clock tells when the
// user may go. Enter does nothing before the minimum, and ends the rest once the clock has passed
// it: the main window's tick, which installs the rest screen's hook anew, opens that way out.
TEST(MainWindowTest, RestWithoutItsTimerEndsWithEnterOnceTheClockHasPassedTheMinimum) {
    CWindowPlatform platform;
    CFakeClock clock;
    ASSERT_TRUE(platform.IsActive());
    ASSERT_TRUE(clock.IsActive()) << "the program does not import GetTickCount64";
    ParkPointer();
    ReleaseModifiers();
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(driver.ActiveTicks(WORK_PERIOD_SECONDS - 1));
        const size_t nTimerFrom = CWindowPlatform::TimerCalls().size();
        CWindowPlatform::Refuse(nullptr, TIMER_REST_TICK, 1);
        ::PostMessageA(driver.Main(), WM_TIMER, TIMER_TICK, 0);
        HWND hRest = nullptr;
        ASSERT_TRUE(PollUntil([&] { return (hRest = driver.RestScreen()) != nullptr; }));
        ASSERT_TRUE(driver.Sync());
        const std::vector<CTimerCall> vecRestTimer =
            SetTimerCalls(CWindowPlatform::TimerCalls(nTimerFrom), hRest, TIMER_REST_TICK);
        ASSERT_EQ(1u, vecRestTimer.size());
        ASSERT_FALSE(vecRestTimer[0].bDone) << "the rest timer was not refused";

        const struct {
            ULONGLONG ullMs;
            bool bEnds;
        } steps[] = {{MIN_REST_SECONDS * 1000ULL - 1, false}, {MIN_REST_SECONDS * 1000ULL, true}};
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::Message() << "clock at +" << step.ullMs << " ms");
            clock.SetElapsed(step.ullMs);
            ASSERT_TRUE(Tick(driver));
            PressKey(VK_RETURN);
            ASSERT_TRUE(driver.Sync());
            if (step.bEnds)
                EXPECT_TRUE(PollUntil([&] { return !::IsWindow(hRest); }))
                    << "Enter did not end the rest";
            else
                EXPECT_TRUE(::IsWindow(hRest)) << "Enter ended the rest before the minimum";
        }
    });
}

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

// A refusal of the tick timer after a rest cannot freeze the count: with the next requests for
// it refused from the rest on, a tick timer runs after the rest, or a blink timer whose expiries
// ask for it until it is granted; the first tick then counts and stops the blink timer.
TEST(MainWindowTest, TickTimerRefusedAfterARestStillCounts) {
    const int nRefusals = 3;
    CWindowPlatform platform;
    ASSERT_TRUE(platform.IsActive());
    RunMainWindow([&](CMainDriver& driver) {
        const HWND hMain = driver.Main();
        ASSERT_TRUE(driver.ActiveTicks(WORK_PERIOD_SECONDS - 1));
        CWindowPlatform::Refuse(hMain, TIMER_TICK, nRefusals);
        ::PostMessageA(hMain, WM_TIMER, TIMER_TICK, 0);
        ASSERT_TRUE(driver.FinishRest());
        for (int nBlink = 0; !IsTimerRunning(hMain, TIMER_TICK); ++nBlink) {
            ASSERT_GE(nRefusals, nBlink) << "the tick timer is never granted again";
            ASSERT_TRUE(IsTimerRunning(hMain, TIMER_BLINK))
                << "no tick timer after the rest, and no blink timer to ask for it";
            ::PostMessageA(hMain, WM_TIMER, TIMER_BLINK, 0);
            ASSERT_TRUE(driver.Sync());
        }
        ExpectCountingWithoutBlink(driver, L"00:59:59");
    });
}

// The tick timer is refused at the start, once or several times: the blink timer is started in
// its place and asks for it again at each expiry until it is granted; the first tick then counts
// and stops the blink timer.
TEST(MainWindowTest, RefusedTickTimerAtStartIsAskedForAgainUntilGranted) {
    for (const int nRefusals : {1, 3}) {
        SCOPED_TRACE(std::to_string(nRefusals) + " refusals");
        CWindowPlatform platform;
        ASSERT_TRUE(platform.IsActive());
        CWindowPlatform::Refuse(nullptr, TIMER_TICK, nRefusals);
        RunMainWindow([&](CMainDriver& driver) {
            const std::vector<CTimerCall> vecStart = CWindowPlatform::TimerCalls();
            ASSERT_EQ(1u, SetTimerCalls(vecStart, driver.Main(), TIMER_TICK).size());
            const std::vector<CTimerCall> vecBlink =
                SetTimerCalls(vecStart, driver.Main(), TIMER_BLINK);
            ASSERT_EQ(1u, vecBlink.size()) << "no blink timer to ask again";
            EXPECT_TRUE(vecBlink[0].bDone);
            for (int nBlink = 1; nBlink <= nRefusals + 1; ++nBlink) {
                SCOPED_TRACE("blink " + std::to_string(nBlink));
                const size_t nFrom = CWindowPlatform::TimerCalls().size();
                ::PostMessageA(driver.Main(), WM_TIMER, TIMER_BLINK, 0);
                ASSERT_TRUE(driver.Sync());
                const std::vector<CTimerCall> vecTick =
                    SetTimerCalls(CWindowPlatform::TimerCalls(nFrom), driver.Main(), TIMER_TICK);
                if (nBlink <= nRefusals) {
                    ASSERT_EQ(1u, vecTick.size()) << "the tick timer was not asked for again";
                    EXPECT_EQ(nBlink == nRefusals, vecTick[0].bDone);
                } else {
                    EXPECT_TRUE(vecTick.empty()) << "asked for again although it runs";
                }
            }
            ExpectCountingWithoutBlink(driver, L"00:59:59");
        });
    }
}

// One whole work period driven to its end, the rest that follows, and the start of the next
// period. It costs tens of seconds (every counted second is one tick with its tray update), so
// this is the only test that goes this far; it also follows the blinking icon through the last
// 20 seconds and the rest.
#include "AppTest.h"
#include "BlinkChecker.h"
#include "ExeIcons.h"
#include "Input.h"
#include "InputCounter.h"
#include "KeyProbe.h"
#include "RestDrive.h"
#include "WindowQuery.h"

#include <cctype>

namespace {

HWND ChildWithText(HWND hParent, const std::wstring& strText) {
    for (HWND hChild : FindChildWindows(hParent, "Static"))
        if (ReadText(hChild) == strText)
            return hChild;
    return nullptr;
}

} // namespace

class WorkPeriodTest : public AppTest {
protected:
    // The program's own next tick in the last 20 seconds, where each tick changes the tooltip
    // (blink steps, ten a second, keep it).
    ULONGLONG WaitForTipChange() {
        const std::wstring strTip = Records().back().strTip;
        return WaitForRecord(m_app,
                             [&](const TrayRecord& record) { return record.strTip != strTip; });
    }

    // Counted seconds from 3600 down to 24: one input event, three ticks, and so on.
    void DriveToTheLastSeconds() {
        m_app.PostTick();
        ASSERT_TRUE(m_app.Flush());
        int nRemain = RemainingSeconds(m_app);
        ASSERT_EQ(3600, nRemain);
        while (nRemain > 26) {
            SendMouseNudge();
            m_app.PostTicks(3);
            ASSERT_TRUE(m_app.Flush());
            const int nNow = RemainingSeconds(m_app);
            ASSERT_EQ(nRemain - 3, nNow) << "one input event counts three seconds";
            nRemain = nNow;
        }
        ASSERT_EQ(24, nRemain);
    }

    // From 24 into the last 20 seconds, within one quiet second: the count waits at 21 for
    // input; from 20 on every tick counts, input or not.
    void EnterTheFinalPhase() {
        const ULONGLONG nTick = WaitForRealTick();
        ASSERT_NE(0u, nTick);
        SendMouseNudge();
        m_app.PostTicks(5);
        ASSERT_TRUE(m_app.Flush());
        EXPECT_EQ(21, RemainingSeconds(m_app)) << "the count waits at 21 without input";
        SendMouseNudge();
        m_app.PostTicks(1);
        ASSERT_TRUE(m_app.Flush());
        ASSERT_EQ(20, RemainingSeconds(m_app));
        // Blink steps at 20 already alternate, although the program's blink timer starts only
        // at 19.
        m_app.PostBlinks(3);
        ASSERT_TRUE(m_app.Flush());
        EXPECT_TRUE(StillQuiet(nTick)) << "a tick of the program's own fell into the steps";
    }

    // Each second down to 1 gets three blink steps of the test's own besides the program's;
    // the steps run in the quiet second after each tick of the program's own, and the tick
    // that brings 1 to 0 comes from the test right after the program's tick to 1.
    void RunDownToTheRest() {
        for (;;) {
            const ULONGLONG nTick = WaitForTipChange();
            ASSERT_NE(0u, nTick) << "the program's own ticks stopped";
            int nRemain = RemainingSeconds(m_app);
            while (StillQuiet(nTick)) {
                m_app.PostBlinks(3);
                ASSERT_TRUE(m_app.Flush());
                if (nRemain == 1) {
                    ASSERT_EQ(nullptr, m_app.RestScreen()) << "the rest came at 1 second left";
                    m_app.PostTick();
                    ASSERT_TRUE(m_app.Flush());
                    return;
                }
                if (nRemain == 2)
                    break;
                m_app.PostTick();
                ASSERT_TRUE(m_app.Flush());
                const int nNow = RemainingSeconds(m_app);
                ASSERT_EQ(nRemain - 1, nNow) << "in the last 20 seconds every tick counts";
                nRemain = nNow;
            }
        }
    }

    // The rest screen came with the tick that reached 0, and that tick changed no text.
    void CheckTheRestScreen(HWND hRest) {
        EXPECT_TRUE(::IsWindowVisible(hRest));
        EXPECT_NE(0, ::GetWindowLongA(hRest, GWL_EXSTYLE) & WS_EX_TOPMOST);
        RECT rcRest{};
        ::GetWindowRect(hRest, &rcRest);
        EXPECT_EQ(0, rcRest.left);
        EXPECT_EQ(0, rcRest.top);
        EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), rcRest.right);
        EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN), rcRest.bottom);
        EXPECT_FALSE(::IsWindowEnabled(m_app.MainWindow()));
        EXPECT_EQ(L"00:00:01", m_app.CountdownText());
        EXPECT_EQ(TitleWith(L"00:00:01"), m_app.Caption());
        EXPECT_EQ(TitleWith(L"00:00:01"), Records().back().strTip);
    }

    // Keys are swallowed before any hook or window sees them, Enter, Esc and Alt+F4 included;
    // mouse input still reaches the hooks. The program's own ticks go on through the rest but
    // count nothing, so its credit cannot be read from outside; the counter's hooks, installed
    // before the rest began, sit below the rest screen's keyboard hook just as the program's
    // activity hooks do, and what reaches them would reach those.
    void CheckInputDuringTheRest(HWND hRest, CKeyProbe& probe, const CInputCounter& hooks) {
        ASSERT_TRUE(probe.TakeFocus());
        EXPECT_FALSE(probe.KeyArrives('A')) << "a key reached a window during the rest";
        ::SetForegroundWindow(hRest);
        ASSERT_TRUE(PumpUntil([hRest] { return ::GetForegroundWindow() == hRest; }));
        ASSERT_TRUE(m_app.Flush());

        // SendInput returns once the low-level hooks have decided about its events.
        const int nKeyEvents = hooks.KeyEvents();
        for (WORD nKey : {VK_RETURN, VK_ESCAPE, VK_SPACE})
            PressKey(nKey);
        PressAltKey(VK_F4);
        ASSERT_TRUE(m_app.Flush());
        EXPECT_EQ(hRest, m_app.RestScreen()) << "a key ended the rest";
        EXPECT_EQ(nullptr, m_app.MessageBoxOf(hRest));
        EXPECT_EQ(nKeyEvents, hooks.KeyEvents()) << "keys reached the hooks below the rest's";

        const int nMouseEvents = hooks.MouseEvents();
        SendMouseNudge();
        EXPECT_TRUE(PollUntil([&] { return hooks.MouseEvents() > nMouseEvents; }))
            << "mouse input was stopped";
    }

    // Sixty rest seconds, posted as the rest screen's timer; a click before the sixtieth brings
    // the reminder and the rest stays, a click after it ends the rest.
    void EndTheRestAsAUserWould(HWND hRest) {
        const HWND hContinue = ::GetDlgItem(hRest, IDOK);
        const int nEarlyTicks = 58 - RestSeconds(hRest);
        ASSERT_LT(0, nEarlyTicks);
        for (int nTick = 0; nTick < nEarlyTicks; ++nTick)
            ::PostMessageA(hRest, WM_TIMER, TIMER_REST_TICK, 0);
        ASSERT_TRUE(m_app.Flush());
        ASSERT_GT(60, RestSeconds(hRest));
        ::PostMessageA(hContinue, BM_CLICK, 0, 0);
        HWND hBox = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (hBox = m_app.MessageBoxOf(hRest)) != nullptr; }))
            << "no reminder for a click before 60 seconds";
        EXPECT_EQ(L"友情提示", ReadText(hBox));
        EXPECT_NE(nullptr, ChildWithText(hBox, L"为了您的身体健康，请至少休息1分钟。"));
        ::PostMessageA(::GetDlgItem(hBox, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return m_app.MessageBoxOf(hRest) == nullptr; }));
        EXPECT_EQ(hRest, m_app.RestScreen());

        for (int nTick = nEarlyTicks; nTick < 60; ++nTick)
            ::PostMessageA(hRest, WM_TIMER, TIMER_REST_TICK, 0);
        ASSERT_TRUE(m_app.Flush());
        ASSERT_LE(60, RestSeconds(hRest));
        ::PostMessageA(hContinue, BM_CLICK, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return m_app.RestScreen() == nullptr; })) << "the rest stays";
        // The rest's modal run has ended once the program takes posted messages again: the rest
        // screen may go before its owner is enabled (when the owner had no foreground to get
        // back).
        ASSERT_TRUE(m_app.Flush());
        EXPECT_TRUE(::IsWindowEnabled(m_app.MainWindow()));
    }

    // The next tick counts the credit held from the rest, shows the new period, and stops the
    // blinking with the program icon (its tooltip update still carries the icon it found);
    // after it, only the program's own ticks call the shell, a second apart.
    void CheckTheNextPeriod(int nNormalIcon) {
        const size_t nAfterRest = m_observer.Count();
        m_app.PostTick();
        ASSERT_TRUE(m_app.Flush());
        EXPECT_EQ(L"00:59:59", m_app.CountdownText());
        const std::vector<TrayRecord> vecStop = RecordsSince(nAfterRest);
        ASSERT_LE(2u, vecStop.size());
        EXPECT_EQ(TitleWith(L"00:59:59"), vecStop[vecStop.size() - 2].strTip);
        EXPECT_EQ(nNormalIcon, vecStop.back().nIcon)
            << "the blinking did not stop on the program icon";
        m_app.PostTicks(4);
        ASSERT_TRUE(m_app.Flush());
        EXPECT_EQ(L"00:59:57", m_app.CountdownText());

        const size_t nAfterStop = m_observer.Count();
        const ULONGLONG nFirst = WaitForRealTick();
        const ULONGLONG nSecond = WaitForRealTick();
        ASSERT_NE(0u, nSecond);
        EXPECT_LE(500u, nSecond - nFirst) << "the icon still blinks in the new period";
        for (const TrayRecord& record : RecordsSince(nAfterStop))
            EXPECT_EQ(nNormalIcon, record.nIcon);
    }

    // Every tray call of the program followed the blink rule, every digit showed, and showed
    // its own icon resource.
    void CheckTheWholeIconSequence() {
        const std::vector<TrayRecord> vecAll = Records();
        CBlinkChecker checker(vecAll.front());
        for (size_t n = 1; n < vecAll.size(); ++n) {
            ASSERT_EQ(static_cast<DWORD>(NIM_MODIFY), vecAll[n].nMessage) << "record " << n;
            const std::string strError = checker.Feed(vecAll[n]);
            ASSERT_EQ("", strError) << "record " << n << " of " << vecAll.size();
        }
        for (int nDigit = 0; nDigit <= 9; ++nDigit) {
            EXPECT_LT(0, checker.Seen(nDigit)) << "digit " << nDigit << " never showed";
            EXPECT_TRUE(m_observer.Image(checker.DigitIcon(nDigit)) ==
                        ExeIconImage(IDI_DIGIT_0 + nDigit))
                << "digit " << nDigit << " does not show icon " << IDI_DIGIT_0 + nDigit;
        }
        EXPECT_LT(0, checker.Seen(ICON_BLANK));
    }
};

TEST_F(WorkPeriodTest, WholePeriodRestAndNextPeriod) {
    ASSERT_TRUE(Start());
    const int nNormalIcon = Records().front().nIcon;
    // Made before the rest: its window counts as mouse input when it appears.
    CKeyProbe probe;
    const CInputCounter hooks;
    ASSERT_TRUE(hooks.IsReady());

    ASSERT_NO_FATAL_FAILURE(DriveToTheLastSeconds());
    ASSERT_NO_FATAL_FAILURE(EnterTheFinalPhase());
    ASSERT_NO_FATAL_FAILURE(RunDownToTheRest());
    const HWND hRest = m_app.RestScreen();
    ASSERT_NE(nullptr, hRest) << "no rest screen after the tick that reached 0";
    CheckTheRestScreen(hRest);
    m_app.PostBlinks(4);
    ASSERT_TRUE(m_app.Flush());
    ASSERT_NO_FATAL_FAILURE(CheckInputDuringTheRest(hRest, probe, hooks));
    ASSERT_NO_FATAL_FAILURE(EndTheRestAsAUserWould(hRest));
    ASSERT_NO_FATAL_FAILURE(CheckTheNextPeriod(nNormalIcon));
    ASSERT_NO_FATAL_FAILURE(CheckTheWholeIconSequence());

    // Keys reach the desktop again.
    ASSERT_TRUE(probe.TakeFocus());
    EXPECT_TRUE(probe.KeyArrives('A'));
}

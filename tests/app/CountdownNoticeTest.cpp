// The countdown notice: from the tick that starts the blink (19 seconds left) until the rest
// screen comes, the tooltip's text stands in the bottom-right corner of the work area, above the
// user's windows, without taking a key, a click or the foreground from them; it is gone before
// the rest screen shows, stays gone through the rest, and comes back only in the next period's
// last seconds. Started at logon, with the tray icon alone, the program shows it all the same.
#include "AppTest.h"
#include "CaseName.h"
#include "Countdown.h"
#include "Input.h"
#include "KeyProbe.h"
#include "RestDrive.h"
#include "WindowQuery.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct NoticeCase {
    const char* pszName;
    AppStart eStart;
    bool bNextPeriod; // follow the program into the next period's last seconds
};

std::wstring Clock(int nSeconds) {
    wchar_t sz[16];
    std::swprintf(sz, 16, L"%02d:%02d:%02d", nSeconds / 3600, nSeconds % 3600 / 60, nSeconds % 60);
    return sz;
}

RECT WorkArea() {
    RECT rc{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

std::string RectText(const RECT& rc) {
    std::ostringstream os;
    os << "{" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << "}";
    return os.str();
}

} // namespace

class CountdownNoticeTest : public AppTest, public testing::WithParamInterface<NoticeCase> {
protected:
    // The program's next tick of its own in the last seconds, where each tick changes the
    // tooltip (blink steps keep it).
    ULONGLONG WaitForTipChange() {
        const std::wstring strTip = Records().back().strTip;
        return WaitForRecord(m_app,
                             [&](const TrayRecord& record) { return record.strTip != strTip; });
    }

    // The notice as it must stand after a tick: shown, with the tooltip's text of that tick, in
    // the corner of the work area, not active and not in front.
    void ExpectNoticeFor(int nRemain) {
        const HWND hNotice = m_app.ShownNotice();
        ASSERT_NE(nullptr, hNotice) << "no notice at " << nRemain << " s left";
        EXPECT_EQ(TitleWith(Clock(nRemain)), ReadText(hNotice));
        EXPECT_EQ(Records().back().strTip, ReadText(hNotice)) << "not the tooltip's text";
        RECT rc{};
        ::GetWindowRect(hNotice, &rc);
        const RECT rcWork = WorkArea();
        EXPECT_TRUE(rc.left >= rcWork.left && rc.top >= rcWork.top && rc.right <= rcWork.right &&
                    rc.bottom <= rcWork.bottom)
            << RectText(rc) << " is not inside the work area " << RectText(rcWork);
        EXPECT_GE(20, rcWork.right - rc.right) << "not in the work area's corner";
        EXPECT_GE(20, rcWork.bottom - rc.bottom) << "not in the work area's corner";
        EXPECT_LT(rc.left, rc.right - 40);
        EXPECT_NE(hNotice, ::GetForegroundWindow());
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(::GetGUIThreadInfo(m_app.ThreadId(), &info));
        EXPECT_NE(hNotice, info.hwndActive);
        EXPECT_NE(hNotice, info.hwndFocus);
        // Above ordinary windows; no taskbar button, no place in Alt+Tab, never activated.
        const LONG_PTR nExStyle = ::GetWindowLongPtrW(hNotice, GWL_EXSTYLE);
        for (const LONG_PTR nStyle : {WS_EX_TOPMOST, WS_EX_TOOLWINDOW, WS_EX_NOACTIVATE})
            EXPECT_EQ(nStyle, nExStyle & nStyle) << "extended style " << std::hex << nStyle;
    }

    // From the working seconds into the last ones: at 21 and at 20 left no notice, at 19 (the
    // blink starts) the notice. Within one quiet second, so that no tick of the program's own
    // falls between a tick and its check.
    void EnterTheLastSeconds() {
        ASSERT_LT(FINAL_COUNT_SECONDS, DriveToFinalSeconds(m_app, 24));
        EXPECT_EQ(nullptr, m_app.ShownNotice()) << "a notice while working";
        const ULONGLONG nTick = WaitForRealTick();
        ASSERT_NE(0u, nTick);
        ASSERT_LE(0, PostTicksDownTo(m_app.MainWindow(), 21));
        ASSERT_TRUE(m_app.Flush());
        EXPECT_EQ(nullptr, m_app.ShownNotice()) << "a notice at 21 s left";
        ASSERT_LE(0, PostTicksDownTo(m_app.MainWindow(), 20));
        ASSERT_TRUE(m_app.Flush());
        ASSERT_EQ(20, RemainingSeconds(m_app));
        EXPECT_EQ(nullptr, m_app.ShownNotice()) << "a notice at 20 s left";
        m_app.PostTick();
        ASSERT_TRUE(m_app.Flush());
        ASSERT_EQ(19, RemainingSeconds(m_app));
        ExpectNoticeFor(19);
        EXPECT_TRUE(StillQuiet(nTick)) << "a tick of the program's own fell into the checks";
    }

    // Each tick writes the notice with the tooltip, and the screen shows the new text.
    void CountDown(int nTicks) {
        const ULONGLONG nTick = WaitForTipChange();
        ASSERT_NE(0u, nTick);
        for (int n = 0; n < nTicks; ++n) {
            RECT rc{};
            ::GetWindowRect(m_app.ShownNotice(), &rc);
            const std::vector<DWORD> vecBefore = CaptureScreen(rc);
            m_app.PostTick();
            ASSERT_TRUE(m_app.Flush());
            const int nRemain = RemainingSeconds(m_app);
            SCOPED_TRACE(std::to_string(nRemain) + " s left");
            ExpectNoticeFor(nRemain);
            EXPECT_TRUE(PollUntil([&] { return CaptureScreen(rc) != vecBefore; }))
                << "the notice still shows the text of the tick before";
        }
        EXPECT_TRUE(StillQuiet(nTick)) << "a tick of the program's own fell into the checks";
    }

    // A user's window under the notice keeps the keyboard and the foreground: keys through the
    // X server reach it, and a real click at the notice's place reaches it.
    void TypeAndClickThrough(const CKeyProbe& probe) {
        const HWND hNotice = m_app.ShownNotice();
        ASSERT_NE(nullptr, hNotice);
        const int nKeyDowns = probe.WindowKeyDowns();
        ASSERT_TRUE(XKeys("key b key c")) << "xdotool could not be run";
        EXPECT_TRUE(PollUntil([&] { return probe.WindowKeyDowns() >= nKeyDowns + 2; }))
            << "keys typed while the notice shows did not reach the user's window";
        EXPECT_EQ(probe.Window(), ::GetForegroundWindow());

        RECT rc{};
        ::GetWindowRect(hNotice, &rc);
        const POINT pt = CenterOf(rc);
        EXPECT_EQ(probe.Window(), TopLevelAt(pt)) << "the notice takes the mouse at its place";
        const int nClicks = probe.WindowClicks();
        ClickAt(pt);
        EXPECT_TRUE(PollUntil([&] { return probe.WindowClicks() > nClicks; }))
            << "a click on the notice did not reach the window beneath";
        ParkPointer();
        EXPECT_EQ(probe.Window(), ::GetForegroundWindow());
        EXPECT_EQ(hNotice, m_app.ShownNotice());
    }

    // The rest screen comes with the notice gone, which stays gone through the rest, its ticks
    // and the main window's; after the rest, the working seconds show none either.
    void RestWithoutTheNotice() {
        PostTicksToTheRest(m_app);
        const HWND hRest = WaitForRestScreen(m_app);
        ASSERT_NE(nullptr, hRest);
        EXPECT_EQ(nullptr, m_app.ShownNotice()) << "the notice shows with the rest screen";
        for (int n = 0; n < 10; ++n)
            ::PostMessageA(hRest, WM_TIMER, TIMER_REST_TICK, 0);
        m_app.PostTicks(5);
        m_app.PostBlinks(5);
        ASSERT_TRUE(m_app.Flush());
        EXPECT_EQ(nullptr, m_app.ShownNotice()) << "the notice shows during the rest";
        ASSERT_TRUE(EndTheRestWithAClick(m_app, hRest));
        m_app.PostTick(); // the caption still shows the last second before the rest
        ASSERT_TRUE(m_app.Flush());
        ASSERT_TRUE(PostTicksCounted(m_app.MainWindow(), 6));
        ASSERT_TRUE(m_app.Flush());
        EXPECT_LT(3590, RemainingSeconds(m_app));
        EXPECT_EQ(nullptr, m_app.ShownNotice()) << "the notice shows in the next period";
    }
};

TEST_P(CountdownNoticeTest, ShowsTheLastSecondsWithoutTakingInputAndGoesBeforeTheRest) {
    const NoticeCase& c = GetParam();
    // The user's window, in the corner where the notice comes, with the keyboard.
    CKeyProbe probe;
    ASSERT_TRUE(probe.IsReady());
    ASSERT_TRUE(Start(m_app, c.eStart == START_IN_TRAY ? "/autostart" : "", c.eStart));
    const RECT rcWork = WorkArea();
    ASSERT_TRUE(probe.MoveTo(
        {rcWork.right - 300, rcWork.bottom - 150, rcWork.right - 1, rcWork.bottom - 1}));
    ASSERT_TRUE(probe.TakeFocus());
    EXPECT_EQ(nullptr, m_app.CountdownNotice()) << "the notice is made before it is needed";

    ASSERT_NO_FATAL_FAILURE(EnterTheLastSeconds());
    ASSERT_NO_FATAL_FAILURE(CountDown(3));
    ASSERT_NO_FATAL_FAILURE(TypeAndClickThrough(probe));
    ASSERT_NO_FATAL_FAILURE(RestWithoutTheNotice());
    if (c.bNextPeriod) {
        ASSERT_TRUE(probe.TakeFocus());
        ASSERT_NO_FATAL_FAILURE(EnterTheLastSeconds());
    }
    EXPECT_EQ(c.eStart == START_SHOWN, ::IsWindowVisible(m_app.MainWindow()) != FALSE);
}

INSTANTIATE_TEST_SUITE_P(Starts, CountdownNoticeTest,
                         testing::Values(NoticeCase{"MainWindowShown", START_SHOWN, true},
                                         NoticeCase{"StartedAtLogon", START_IN_TRAY, false}),
                         CaseName());

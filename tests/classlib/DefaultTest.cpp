// What the layer hands to the window's original procedure: the message being handled, from
// Default() and from the base OnCtlColor, and nothing for a timer the map has taken.
#include "ClassLibTestIds.h"
#include "ModalDriver.h"
#include "Recorder.h"

#include "ClassLib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const UINT WM_APP_OUTER = RECORDER_ANSWER_FIRST + 1;
// Next to WM_APP_OUTER, so that one RecordedOf range covers both messages and nothing else.
const UINT WM_APP_INNER = RECORDER_ANSWER_FIRST + 2;

class CDefaultDlg : public CDialog {
public:
    LRESULT m_lInnerDefault = 0;
    // The kinds of control run from 0 to 6, so 0xFFFF means that OnCtlColor has not been called.
    UINT m_nCtlColor = 0xFFFF;

protected:
    // Handles another message before passing its own on: Default() must still pass this one.
    LRESULT OnOuter(WPARAM, LPARAM) {
        SendMessage(WM_APP_INNER, 5, 6);
        return Default();
    }
    LRESULT OnInner(WPARAM, LPARAM) {
        // Kept apart from the return value because OnOuter discards what its nested SendMessage
        // returns.
        m_lInnerDefault = Default();
        return m_lInnerDefault;
    }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        m_nCtlColor = nCtlColor;
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDefaultDlg, CDialog)
    ON_MESSAGE(WM_APP_OUTER, &CDefaultDlg::OnOuter)
    ON_MESSAGE(WM_APP_INNER, &CDefaultDlg::OnInner)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

std::vector<RecordedMessage> RecordedOf(UINT nFirst, UINT nLast) {
    // Both bounds are included, and the messages keep the order in which they were recorded.
    std::vector<RecordedMessage> found;
    for (const RecordedMessage& m : Recorded())
        if (m.nMsg >= nFirst && m.nMsg <= nLast)
            found.push_back(m);
    return found;
}

TEST(DefaultTest, DefaultPassesTheCurrentMessageAfterANestedOne) {
    StartRecording();
    CDefaultDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_RECORDER));
    // Recording starts afresh here so that the messages of the window's creation do not count.
    StartRecording();

    // The expected answer is built from both parameters: 7 * 1000 + 8 = 7008, and 5 * 1000 + 6 =
    // 5006 for the inner message. Had Default() passed on the nested message's parameters, 5006
    // would come back here.
    EXPECT_EQ(dlg.SendMessage(WM_APP_OUTER, 7, 8), 7008);

    EXPECT_EQ(dlg.m_lInnerDefault, 5006);
    // The inner message comes first because OnOuter sends it, and waits for it, before calling
    // Default() for its own.
    const std::vector<RecordedMessage> seen = RecordedOf(WM_APP_OUTER, WM_APP_INNER);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].nMsg, WM_APP_INNER);
    EXPECT_EQ(seen[0].wParam, 5u);
    EXPECT_EQ(seen[0].lParam, 6);
    EXPECT_EQ(seen[1].nMsg, WM_APP_OUTER);
    EXPECT_EQ(seen[1].wParam, 7u);
    EXPECT_EQ(seen[1].lParam, 8);
}

class DefaultCtlColorTest : public testing::TestWithParam<UINT> {};

TEST_P(DefaultCtlColorTest, BaseOnCtlColorAsksTheOriginalProcedure) {
    const UINT nMsg = GetParam();
    StartRecording();
    CDefaultDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_RECORDER));
    HWND hCtl = ::GetDlgItem(dlg.m_hWnd, IDC_T_STATIC);
    // The same static control and its DC serve for each message, since the test only checks that
    // both handles arrive unchanged.
    HDC hDC = ::GetDC(hCtl);
    StartRecording();

    const LRESULT lResult =
        dlg.SendMessage(nMsg, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hCtl));

    EXPECT_EQ(reinterpret_cast<HBRUSH>(lResult), RecorderBrush(nMsg));
    // The handler gets the kind, not the message: WM_CTLCOLORSTATIC is 0x0138 and
    // WM_CTLCOLORMSGBOX 0x0132, which gives 6, CTLCOLOR_STATIC.
    EXPECT_EQ(dlg.m_nCtlColor, nMsg - WM_CTLCOLORMSGBOX);
    const std::vector<RecordedMessage> seen = RecordedOf(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC);
    // Exactly one: a second record would mean that the message was passed on again after the
    // handler had done so.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].nMsg, nMsg);
    EXPECT_EQ(seen[0].wParam, reinterpret_cast<WPARAM>(hDC));
    EXPECT_EQ(seen[0].lParam, reinterpret_cast<LPARAM>(hCtl));
    ::ReleaseDC(hCtl, hDC);
}

INSTANTIATE_TEST_SUITE_P(Messages, DefaultCtlColorTest,
                         testing::Values(WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT, WM_CTLCOLORBTN,
                                         WM_CTLCOLORDLG, WM_CTLCOLORLISTBOX, WM_CTLCOLORSCROLLBAR,
                                         WM_CTLCOLORMSGBOX));

// ---------------------------------------------------------------------------------------------

const UINT_PTR TIMER_HANDLED = 1;
const UINT_PTR TIMER_IGNORED = 77;

class CTimerMapDlg : public CDialog {
public:
    std::vector<UINT_PTR> m_timerIds;
    int m_nHandled = 0;

protected:
    // Default() is not called for any id, so an id that this handler does not act on ends here as
    // well.
    void OnTimer(UINT_PTR nIDEvent) {
        m_timerIds.push_back(nIDEvent);
        if (nIDEvent == TIMER_HANDLED)
            ++m_nHandled;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerMapDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(TimerDefaultTest, IgnoredTimerIdStopsAtTheMappedHandler) {
    StartRecording();
    CTimerMapDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_RECORDER));
    StartRecording();

    // The message sent directly gives the first entry in m_timerIds; the real timer has to add at
    // least two more before the wait is satisfied.
    dlg.SendMessage(WM_TIMER, TIMER_IGNORED);
    dlg.SetTimer(TIMER_IGNORED, 10, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return dlg.m_timerIds.size() >= 3; }));
    dlg.KillTimer(TIMER_IGNORED);

    for (UINT_PTR nId : dlg.m_timerIds)
        EXPECT_EQ(nId, TIMER_IGNORED);
    EXPECT_EQ(dlg.m_nHandled, 0);
    EXPECT_EQ(CountRecorded(WM_TIMER), 0) << "a mapped timer reached the default handling";
}

// Without a map entry the timer does reach the original procedure: the record can see it.
TEST(TimerDefaultTest, UnmappedTimerGoesToTheOriginalProcedure) {
    StartRecording();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_RECORDER));
    StartRecording();

    dlg.SendMessage(WM_TIMER, TIMER_IGNORED);

    EXPECT_EQ(CountRecorded(WM_TIMER), 1);
}

} // namespace

// What handlers return reaches whoever sent the message, and a derived class's map is looked
// at before its base's.
#include "CaseName.h"
#include "ClassLibTestIds.h"

#include "ClassLib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Numbers from WM_APP up are left to applications, so the system's own traffic doesn't reach this
// entry.
const UINT WM_APP_RESULT = WM_APP + 10;

// A test sets the answer in one of the result fields, sends the message, then compares both what
// came back and what the handler noted down. The same class serves the tests of plain messages,
// erasing, control colours and notifications.
class CResultDlg : public CDialog {
public:
    LRESULT m_lMessageResult = 0;
    BOOL m_bEraseResult = TRUE;
    LRESULT m_lNotifyResult = 0;
    CBrush m_brush;

    // What the handlers were given.
    HDC m_hEraseDc = nullptr;
    HDC m_hCtlColorDc = nullptr;
    CWnd* m_pCtlColorWnd = nullptr;
    // Copied while the handler runs, so a test can check the control without following
    // m_pCtlColorWnd afterwards.
    HWND m_hCtlColorWnd = nullptr;
    // The control colour types run from 0 to 6, so this start value can't be mistaken for a
    // handler's call.
    UINT m_nCtlColor = 0xFFFF;
    int m_nNotifies = 0;
    int m_nPaints = 0;
    // Neither TRUE nor FALSE: no paint has been seen yet.
    BOOL m_bLastPaintErase = -1;

protected:
    LRESULT OnResult(WPARAM, LPARAM) { return m_lMessageResult; }
    BOOL OnEraseBkgnd(CDC* pDC) {
        m_hEraseDc = pDC->GetSafeHdc();
        return m_bEraseResult;
    }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        m_hCtlColorDc = pDC->GetSafeHdc();
        m_pCtlColorWnd = pWnd;
        m_hCtlColorWnd = pWnd ? pWnd->m_hWnd : nullptr;
        m_nCtlColor = nCtlColor;
        // The brush still belongs to m_brush; whoever receives the handle must not delete it.
        return m_brush;
    }
    // Returns nothing itself: the answer to the sender travels through pResult.
    void OnTcnSelchangingTab(NMHDR*, LRESULT* pResult) {
        ++m_nNotifies;
        *pResult = m_lNotifyResult;
    }
    // BeginPaint sends WM_ERASEBKGND when the window is marked for erasing, so OnEraseBkgnd runs
    // inside this handler. The BeginPaint and EndPaint pair also validates the window; without it
    // WM_PAINT would keep coming back.
    LRESULT OnPaint(WPARAM, LPARAM) {
        PAINTSTRUCT ps;
        ::BeginPaint(m_hWnd, &ps);
        ++m_nPaints;
        m_bLastPaintErase = ps.fErase;
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CResultDlg, CDialog)
    ON_MESSAGE(WM_APP_RESULT, &CResultDlg::OnResult)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_NOTIFY(TCN_SELCHANGING, IDC_T_TAB, &CResultDlg::OnTcnSelchangingTab)
    ON_MESSAGE(WM_PAINT, &CResultDlg::OnPaint)
END_MESSAGE_MAP()

class ScreenDc {
public:
    // A null window gives the DC of the whole screen: a real handle that is not tied to the dialog
    // under test.
    ScreenDc() : m_hDC(::GetDC(nullptr)) {}
    // ReleaseDC takes the same window that GetDC was given, here null.
    ~ScreenDc() { ::ReleaseDC(nullptr, m_hDC); }
    // A copy would release the same DC a second time.
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    operator HDC() const { return m_hDC; }

private:
    HDC m_hDC;
};

class MessageResultTest : public testing::TestWithParam<LRESULT> {};

TEST_P(MessageResultTest, OnMessageResultIsWhatSendMessageReturns) {
    CResultDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_BASIC));
    dlg.m_lMessageResult = GetParam();
    EXPECT_EQ(dlg.SendMessage(WM_APP_RESULT), GetParam());
}

// The last value needs more than 32 bits: cut to an int on its way, 0x123456789A would come back
// as 0x3456789A. The -1 checks that the sign survives.
INSTANTIATE_TEST_SUITE_P(Values, MessageResultTest,
                         testing::Values(LRESULT{1}, LRESULT{0}, LRESULT{-1},
                                         LRESULT{0x123456789A}));

class EraseResultTest : public testing::TestWithParam<BOOL> {};

TEST_P(EraseResultTest, EraseBkgndResultReachesTheSystem) {
    CResultDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_BASIC));
    dlg.m_bEraseResult = GetParam();
    ScreenDc dc;
    // The inner cast calls ScreenDc's conversion to HDC, which reinterpret_cast would not do by
    // itself.
    EXPECT_EQ(dlg.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<HDC>(dc))),
              GetParam());
    EXPECT_EQ(dlg.m_hEraseDc, static_cast<HDC>(dc));

    // BeginPaint asks for the background to be erased and tells the painter whether it was.
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    // Works off the paint caused by showing the window, so the count taken next starts from a
    // settled state.
    dlg.UpdateWindow();
    const int nPaints = dlg.m_nPaints;
    ::InvalidateRect(dlg.m_hWnd, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT directly, so the paint is over and counted when it returns.
    dlg.UpdateWindow();
    EXPECT_EQ(dlg.m_nPaints, nPaints + 1);
    // An erase answer of TRUE leaves fErase at 0, and FALSE leaves it at 1, which the negation
    // gives in both cases.
    EXPECT_EQ(dlg.m_bLastPaintErase, !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Results, EraseResultTest, testing::Values(TRUE, FALSE),
                         [](const testing::TestParamInfo<BOOL>& info) {
                             return info.param ? std::string("Erased") : std::string("NotErased");
                         });

struct CtlColorCase {
    const char* pszName;
    UINT nMsg;
    int nControlId;
    bool bBound; // the control has a wrapper of its own
};

class CtlColorTest : public testing::TestWithParam<CtlColorCase> {};

TEST_P(CtlColorTest, HandlersBrushIsTheAnswer) {
    const CtlColorCase& c = GetParam();
    CResultDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_BASIC));
    dlg.m_brush.CreateSolidBrush(RGB(12, 34, 56));
    // Declared after dlg, so it is destroyed first and lets go of the control while the dialog
    // still exists.
    CWnd wrapper;
    if (c.bBound) {
        ASSERT_TRUE(wrapper.SubclassDlgItem(static_cast<UINT>(c.nControlId), &dlg));
    }
    HWND hCtl = ::GetDlgItem(dlg.m_hWnd, c.nControlId);
    ScreenDc dc;

    const LRESULT lResult = dlg.SendMessage(c.nMsg, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)),
                                            reinterpret_cast<LPARAM>(hCtl));

    EXPECT_EQ(reinterpret_cast<HBRUSH>(lResult), dlg.m_brush.GetSafeHandle());
    // The colour messages are numbered in the order of the types: WM_CTLCOLORSTATIC is 0x138 and
    // WM_CTLCOLORMSGBOX 0x132, so a static control must give type 6, and an edit (0x133) type 1.
    EXPECT_EQ(dlg.m_nCtlColor, c.nMsg - WM_CTLCOLORMSGBOX);
    EXPECT_EQ(dlg.m_hCtlColorDc, static_cast<HDC>(dc));
    EXPECT_EQ(dlg.m_hCtlColorWnd, hCtl);
    // Without a wrapper of the test's own there is no known object to compare with, so the unbound
    // cases rest on the handle alone.
    if (c.bBound) {
        EXPECT_EQ(dlg.m_pCtlColorWnd, &wrapper);
    }
}

const CtlColorCase g_ctlColorCases[] = {
    {"Static", WM_CTLCOLORSTATIC, IDC_T_STATIC, false},
    {"BoundStatic", WM_CTLCOLORSTATIC, IDC_T_STATIC, true},
    {"Edit", WM_CTLCOLOREDIT, IDC_T_EDIT, false},
    {"Button", WM_CTLCOLORBTN, IDC_T_BUTTON, true},
};

INSTANTIATE_TEST_SUITE_P(Messages, CtlColorTest, testing::ValuesIn(g_ctlColorCases), CaseName());

// The other colour tests send the message themselves; here the control asks while it paints, and
// the result is read from the screen.
TEST(CtlColorPaintTest, StaticPaintsWithTheHandlersBrush) {
    CResultDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_BASIC));
    const COLORREF crBrush = RGB(200, 16, 32);
    dlg.m_brush.CreateSolidBrush(crBrush);
    // The static must be visible, since GetPixel gives CLR_INVALID for a point outside the visible
    // region.
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    HWND hStatic = ::GetDlgItem(dlg.m_hWnd, IDC_T_STATIC);
    ::RedrawWindow(hStatic, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    EXPECT_EQ(dlg.m_hCtlColorWnd, hStatic);
    HDC hDC = ::GetDC(hStatic);
    // The point must show background, so the control's text or border must not cover (2, 2).
    const COLORREF crPixel = ::GetPixel(hDC, 2, 2);
    ::ReleaseDC(hStatic, hDC);
    EXPECT_EQ(crPixel, crBrush);
}

// ---------------------------------------------------------------------------------------------

class NotifyResultTest : public testing::TestWithParam<LRESULT> {};

TEST_P(NotifyResultTest, NotifyResultComesBackToTheSender) {
    CResultDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_EXCHANGE));
    dlg.m_lNotifyResult = GetParam();
    HWND hTab = ::GetDlgItem(dlg.m_hWnd, IDC_T_TAB);
    // A notification built by hand: the entry is chosen by code and control id, so both are filled
    // in as the tab control would do it.
    NMHDR hdr{hTab, IDC_T_TAB, static_cast<UINT>(TCN_SELCHANGING)};
    EXPECT_EQ(dlg.SendMessage(WM_NOTIFY, IDC_T_TAB, reinterpret_cast<LPARAM>(&hdr)), GetParam());
    EXPECT_EQ(dlg.m_nNotifies, 1);

    // The same code from another control id is not this entry's.
    NMHDR other{hTab, IDC_T_NUMBER, static_cast<UINT>(TCN_SELCHANGING)};
    dlg.SendMessage(WM_NOTIFY, IDC_T_NUMBER, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(dlg.m_nNotifies, 1);
}

// 77 tells a passed-on value from a mere yes or no, which would come back as 1.
INSTANTIATE_TEST_SUITE_P(Values, NotifyResultTest,
                         testing::Values(LRESULT{0}, LRESULT{1}, LRESULT{77}));

class TabVetoTest : public testing::TestWithParam<LRESULT> {};

// A real sender: the tab control asks before it changes the selection and obeys the answer.
TEST_P(TabVetoTest, TabControlObeysTheNotifyResult) {
    // For TCN_SELCHANGING any nonzero answer forbids the change.
    const bool bVeto = GetParam() != 0;
    CResultDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_EXCHANGE));
    dlg.m_lNotifyResult = GetParam();
    CTabCtrl tab;
    ASSERT_TRUE(tab.SubclassDlgItem(IDC_T_TAB, &dlg));
    tab.InsertItem(0, "zero");
    tab.InsertItem(1, "one");
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    // The first tab inserted becomes the current one, so the click on tab 1 below is a real
    // change.
    ASSERT_EQ(tab.GetCurSel(), 0);

    RECT rc{};
    // The control is asked where tab 1 lies, because that depends on its font and the width of the
    // labels. The rectangle is in the tab's client coordinates, as the mouse messages expect.
    tab.SendMessage(TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
    const LPARAM lPoint = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    tab.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    tab.SendMessage(WM_LBUTTONUP, 0, lPoint);

    // Exactly one: inserting the tabs asked nothing, and the click asked once.
    EXPECT_EQ(dlg.m_nNotifies, 1);
    EXPECT_EQ(tab.GetCurSel(), bVeto ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, TabVetoTest, testing::Values(LRESULT{TRUE}, LRESULT{FALSE}),
                         [](const testing::TestParamInfo<LRESULT>& info) {
                             return info.param ? std::string("Veto") : std::string("Allow");
                         });

// ---------------------------------------------------------------------------------------------

const UINT WM_APP_BOTH = WM_APP + 20;
// Has an entry in the base map alone, so an answer proves that the search went on past the derived
// map.
const UINT WM_APP_BASE_ONLY = WM_APP + 21;

// The return values 1 and 2 here and 10 in the derived class tell which handler took the message.
class CBaseMapDlg : public CDialog {
public:
    int m_nBaseButton = 0;

protected:
    LRESULT OnBothInBase(WPARAM, LPARAM) { return 1; }
    LRESULT OnBaseOnly(WPARAM, LPARAM) { return 2; }
    void OnBnClickedButton() { ++m_nBaseButton; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseMapDlg, CDialog)
    ON_MESSAGE(WM_APP_BOTH, &CBaseMapDlg::OnBothInBase)
    ON_MESSAGE(WM_APP_BASE_ONLY, &CBaseMapDlg::OnBaseOnly)
    ON_BN_CLICKED(IDC_T_BUTTON, &CBaseMapDlg::OnBnClickedButton)
END_MESSAGE_MAP()

class CDerivedMapDlg : public CBaseMapDlg {
protected:
    LRESULT OnBothInDerived(WPARAM, LPARAM) { return 10; }

    DECLARE_MESSAGE_MAP()
};

// The second name is where the search goes on when no entry here fits: CBaseMapDlg, then CDialog.
// Naming CDialog instead would skip the entries of CBaseMapDlg.
BEGIN_MESSAGE_MAP(CDerivedMapDlg, CBaseMapDlg)
    ON_MESSAGE(WM_APP_BOTH, &CDerivedMapDlg::OnBothInDerived)
END_MESSAGE_MAP()

TEST(MessageMapChainTest, DerivedEntryWinsAndBaseEntriesStillWork) {
    CDerivedMapDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_BASIC));
    dlg.ShowWindow(SW_SHOWNOACTIVATE);

    EXPECT_EQ(dlg.SendMessage(WM_APP_BOTH), 10);
    EXPECT_EQ(dlg.SendMessage(WM_APP_BASE_ONLY), 2);
    ::SendMessageA(::GetDlgItem(dlg.m_hWnd, IDC_T_BUTTON), BM_CLICK, 0, 0);
    // The click makes the button notify its parent, and the derived map has no entry for it, so
    // the base handler does the counting.
    EXPECT_EQ(dlg.m_nBaseButton, 1);
    // Two levels down, CDialog's own entry: Cancel ends (here: hides) the dialog.
    ASSERT_TRUE(dlg.IsWindowVisible());
    dlg.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(dlg.IsWindowVisible());
}

// A registered message reaches its handler; an entry whose registration failed (number 0)
// takes nothing, not even WM_NULL, which the class library itself posts to end modal runs.
const UINT g_nRegisteredMessage = ::RegisterWindowMessageA("SomnavelClassLibTestMessage");
const UINT g_nFailedRegistration = 0;

class CRegisteredDlg : public CDialog {
public:
    int m_nRegistered = 0;
    int m_nFailed = 0;

protected:
    // Returns the new count, so a reply of 1 shows both that the handler ran and that it was its
    // first call.
    LRESULT OnRegistered(WPARAM, LPARAM) { return ++m_nRegistered; }
    LRESULT OnFailed(WPARAM, LPARAM) { return ++m_nFailed; }

    DECLARE_MESSAGE_MAP()
};

// The failed entry stands first, so the search has to pass over it before it finds the working
// one.
BEGIN_MESSAGE_MAP(CRegisteredDlg, CDialog)
    ON_REGISTERED_MESSAGE(g_nFailedRegistration, &CRegisteredDlg::OnFailed)
    ON_REGISTERED_MESSAGE(g_nRegisteredMessage, &CRegisteredDlg::OnRegistered)
END_MESSAGE_MAP()

TEST(RegisteredMessageTest, RegisteredNumberReachesItsHandlerAndZeroTakesNothing) {
    // With 0 here both entries would carry the same number and the test would prove nothing.
    ASSERT_NE(g_nRegisteredMessage, 0u);
    CRegisteredDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_BASIC));
    EXPECT_EQ(dlg.SendMessage(g_nRegisteredMessage), 1);
    // WM_NULL is itself number 0, so a plain comparison of numbers would pick the failed entry.
    dlg.SendMessage(WM_NULL);
    EXPECT_EQ(dlg.m_nFailed, 0);
    EXPECT_EQ(dlg.m_nRegistered, 1);
}

} // namespace

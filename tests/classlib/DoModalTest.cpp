// CDialog::DoModal: who owns the run, what its loop serves, when the window shows, how the run
// ends, and runs inside runs.
#include "CaseName.h"
#include "ClassLibTestIds.h"
#include "ModalDriver.h"
#include "TestApp.h"
#include "Win32Test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

const UINT WM_APP_PROBE = WM_APP + 1;
const UINT WM_APP_DESTROY_SELF = WM_APP + 2;
const UINT WM_APP_NEST = WM_APP + 3;
const UINT WM_APP_PING = WM_APP + 4;

class CRunDlg : public CDialog {
public:
    explicit CRunDlg(CWnd* pParent = nullptr) : CDialog(IDD_T_BASIC, pParent) {}

    CEdit m_edit;
    HWND m_hWndMade = nullptr;
    bool m_bEditBoundAtInit = false;
    int m_nDestroyed = 0;
    int m_nPings = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_T_EDIT, m_edit); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_hWndMade = m_hWnd;
        m_bEditBoundAtInit = m_edit.m_hWnd == ::GetDlgItem(m_hWnd, IDC_T_EDIT) &&
                             FromHandlePermanent(m_edit.m_hWnd) == &m_edit;
        return TRUE;
    }
    void OnDestroy() {
        ++m_nDestroyed;
        CDialog::OnDestroy();
    }
    LRESULT OnDestroySelf(WPARAM, LPARAM) {
        DestroyWindow();
        return 0;
    }
    LRESULT OnPing(WPARAM, LPARAM) { return ++m_nPings; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRunDlg, CDialog)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_APP_DESTROY_SELF, &CRunDlg::OnDestroySelf)
    ON_MESSAGE(WM_APP_PING, &CRunDlg::OnPing)
END_MESSAGE_MAP()

// Ends the run of dlg through OnUi, as a test's driver does once it has seen enough.
void EndRun(CDialog& dlg, int nResult) {
    OnUi([&] {
        dlg.EndDialog(nResult);
        return LRESULT{0};
    });
}

// ---------------------------------------------------------------------------------------------

enum EndRoute { END_CALL, END_OK_BUTTON, END_CLOSE_COMMAND, END_DESTROYED };

struct EndCase {
    const char* pszName;
    EndRoute eRoute;
    INT_PTR nExpected;
};

class DoModalEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(DoModalEndTest, RunEndsAndItsWindowIsGoneBeforeDoModalReturns) {
    const EndCase& c = GetParam();
    CRunDlg dlg;
    const INT_PTR nResult = RunModal(dlg, [&] {
        HWND hDlg = WaitForShownWindow(dlg);
        if (!hDlg) {
            ADD_FAILURE() << "the dialog never showed";
            return;
        }
        switch (c.eRoute) {
        case END_CALL:
            EndRun(dlg, 42);
            break;
        case END_OK_BUTTON:
            ::PostMessageA(::GetDlgItem(hDlg, IDOK), BM_CLICK, 0, 0);
            break;
        case END_CLOSE_COMMAND:
            ::PostMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case END_DESTROYED:
            ::PostMessageA(hDlg, WM_APP_DESTROY_SELF, 0, 0);
            break;
        }
    });

    EXPECT_EQ(nResult, c.nExpected);
    ASSERT_NE(dlg.m_hWndMade, nullptr);
    EXPECT_FALSE(::IsWindow(dlg.m_hWndMade));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_nDestroyed, 1);
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr);
}

const EndCase g_endCases[] = {
    {"EndDialogCall", END_CALL, 42},
    {"OkButton", END_OK_BUTTON, IDOK},
    {"CloseCommand", END_CLOSE_COMMAND, IDCANCEL},
    {"WindowDestroyed", END_DESTROYED, IDABORT},
};

INSTANTIATE_TEST_SUITE_P(Routes, DoModalEndTest, testing::ValuesIn(g_endCases), CaseName());

TEST(DoModalTest, ObjectRunsAgainWithAFreshWindowAndBinding) {
    CRunDlg dlg;
    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE(nRun);
        dlg.m_bEditBoundAtInit = false;
        const INT_PTR nResult = RunModal(dlg, [&] {
            if (WaitForShownWindow(dlg))
                EndRun(dlg, 100 + nRun);
        });
        EXPECT_EQ(nResult, 100 + nRun);
        EXPECT_TRUE(dlg.m_bEditBoundAtInit);
        EXPECT_FALSE(::IsWindow(dlg.m_hWndMade));
        EXPECT_EQ(dlg.m_nDestroyed, nRun + 1);
    }
}

// ---------------------------------------------------------------------------------------------

struct OwnerCase {
    const char* pszName;
    bool bMainEnabledBefore;
    bool bParentGiven;
};

class DoModalOwnerTest : public testing::TestWithParam<OwnerCase> {};

TEST_P(DoModalOwnerTest, OwnerIsDisabledForTheRunAndGivenBackAfter) {
    const OwnerCase& c = GetParam();
    CDialog main, parent;
    ASSERT_TRUE(main.Create(IDD_T_BASIC));
    ASSERT_TRUE(parent.Create(IDD_T_BASIC));
    main.ShowWindow(SW_SHOWNOACTIVATE);
    parent.ShowWindow(SW_SHOWNOACTIVATE);
    main.EnableWindow(c.bMainEnabledBefore);
    CMainWndScope scope(&main);

    CRunDlg dlg(c.bParentGiven ? &parent : nullptr);
    HWND hOwnerSeen = nullptr;
    bool bMainEnabledDuring = true, bParentEnabledDuring = true;
    const INT_PTR nResult = RunModal(dlg, [&] {
        HWND hDlg = WaitForShownWindow(dlg);
        if (!hDlg) {
            ADD_FAILURE() << "the dialog never showed";
            return;
        }
        hOwnerSeen = ::GetWindow(hDlg, GW_OWNER);
        bMainEnabledDuring = ::IsWindowEnabled(main.m_hWnd);
        bParentEnabledDuring = ::IsWindowEnabled(parent.m_hWnd);
        EndRun(dlg, IDOK);
    });

    EXPECT_EQ(nResult, IDOK);
    CDialog& owner = c.bParentGiven ? parent : main;
    EXPECT_EQ(hOwnerSeen, owner.m_hWnd);
    EXPECT_FALSE(c.bParentGiven ? bParentEnabledDuring : bMainEnabledDuring);
    if (c.bParentGiven) {
        EXPECT_EQ(bMainEnabledDuring, c.bMainEnabledBefore) << "the main window is not involved";
    }
    EXPECT_EQ(static_cast<bool>(::IsWindowEnabled(main.m_hWnd)), c.bMainEnabledBefore);
    EXPECT_TRUE(::IsWindowEnabled(parent.m_hWnd));
}

const OwnerCase g_ownerCases[] = {
    {"MainWindowOwnsTheRun", true, false},
    {"DisabledMainWindowStaysDisabled", false, false},
    {"GivenParentOwnsTheRun", true, true},
};

INSTANTIATE_TEST_SUITE_P(Owners, DoModalOwnerTest, testing::ValuesIn(g_ownerCases), CaseName());

// The owner gets the activation back at the end of the run only if it had the foreground when
// the run began. Behind another window it stays behind: the keys meant for that window would
// reach it.
class DoModalActivationTest : public testing::TestWithParam<bool> {};

TEST_P(DoModalActivationTest, OwnerIsActivatedAfterTheRunOnlyIfItHadTheForeground) {
    const bool bOwnerInFront = GetParam();
    CDialog main;
    ASSERT_TRUE(main.Create(IDD_T_BASIC));
    main.ShowWindow(SW_SHOW);
    CMainWndScope scope(&main);
    const HWND hOther = ::CreateWindowExA(0, TestWindowClass("SomnavelTestOther", ::DefWindowProcA),
                                          "other", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                          nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hOther);
    const HWND hFront = bOwnerInFront ? main.m_hWnd : hOther;
    ::SetForegroundWindow(hFront);
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == hFront; }));

    CRunDlg dlg;
    bool bDialogActive = false;
    RunModal(dlg, [&] {
        const HWND hDlg = WaitForShownWindow(dlg);
        bDialogActive = PollUntil([&] { return ::GetForegroundWindow() == hDlg; });
        EndRun(dlg, IDOK);
    });
    EXPECT_TRUE(bDialogActive) << "the run's window never had the foreground";
    PumpPending();
    EXPECT_EQ(bOwnerInFront, ::GetActiveWindow() == main.m_hWnd);
    EXPECT_EQ(bOwnerInFront, ::GetForegroundWindow() == main.m_hWnd);
    ::DestroyWindow(hOther);
}

INSTANTIATE_TEST_SUITE_P(Owners, DoModalActivationTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OwnerInFront")
                                               : std::string("OwnerBehindAnother");
                         });

// ---------------------------------------------------------------------------------------------

std::atomic<int> g_nCounterTimers{0};
std::atomic<int> g_nCounterPings{0};

LRESULT CALLBACK CounterWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_TIMER)
        ++g_nCounterTimers;
    else if (nMsg == WM_APP_PING)
        ++g_nCounterPings;
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

class CTickDlg : public CDialog {
public:
    std::atomic<int> m_nTicks{0};

protected:
    void OnTimer(UINT_PTR) { ++m_nTicks; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTickDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(DoModalTest, LoopServesTheOtherWindowsOfTheThread) {
    HWND hCounter =
        ::CreateWindowExA(0, TestWindowClass("SomnavelTestCounter", CounterWndProc), "", WS_POPUP,
                          0, 0, 10, 10, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hCounter, nullptr) << "window not made, error " << ::GetLastError();
    g_nCounterTimers = 0;
    g_nCounterPings = 0;
    ::SetTimer(hCounter, 1, 10, nullptr);
    CTickDlg modeless;
    ASSERT_TRUE(modeless.Create(IDD_T_BASIC));
    modeless.SetTimer(1, 10, nullptr);

    CRunDlg dlg;
    const INT_PTR nResult = RunModal(dlg, [&] {
        if (!WaitForShownWindow(dlg))
            return;
        for (int i = 0; i < 3; ++i)
            ::PostMessageA(hCounter, WM_APP_PING, 0, 0);
        PollUntil([&] {
            return g_nCounterPings == 3 && g_nCounterTimers >= 3 && modeless.m_nTicks >= 3;
        });
        EndRun(dlg, IDOK);
    });

    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(g_nCounterPings, 3);
    EXPECT_GE(g_nCounterTimers, 3);
    EXPECT_GE(modeless.m_nTicks, 3);
    ::DestroyWindow(hCounter);
}

// ---------------------------------------------------------------------------------------------

class CShowDlg : public CDialog {
public:
    explicit CShowDlg(bool bHideOnFirstShow)
        : CDialog(IDD_T_BASIC), m_bHideOnFirstShow(bHideOnFirstShow) {}

    bool m_bHideOnFirstShow;
    std::vector<bool> m_probeVisible; // IsWindowVisible as each posted probe was handled
    int m_nShows = 0;
    size_t m_nProbesAtShow = 0;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (int i = 0; i < 3; ++i)
            PostMessage(WM_APP_PROBE);
        return TRUE;
    }
    LRESULT OnProbe(WPARAM, LPARAM) {
        m_probeVisible.push_back(IsWindowVisible() != FALSE);
        return 0;
    }
    void OnWindowPosChanging(WINDOWPOS* pPos) {
        if (pPos->flags & SWP_SHOWWINDOW) {
            ++m_nShows;
            m_nProbesAtShow = m_probeVisible.size();
            if (m_bHideOnFirstShow) {
                pPos->flags &= ~SWP_SHOWWINDOW;
                ShowWindow(SW_HIDE);
                m_bHideOnFirstShow = false;
                return;
            }
        }
        Default();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CShowDlg, CDialog)
    ON_MESSAGE(WM_APP_PROBE, &CShowDlg::OnProbe)
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

class FirstShowTest : public testing::TestWithParam<bool> {};

TEST_P(FirstShowTest, HiddenTemplateIsShownOnceTheQueueRunsEmpty) {
    const bool bHideOnFirstShow = GetParam();
    CShowDlg dlg(bHideOnFirstShow);
    bool bVisible = false;
    UINT nShowCmd = 0;
    const INT_PTR nResult = RunModal(dlg, [&] {
        if (!PollUntil([&] { return OnUi([&] { return LRESULT{dlg.m_nShows}; }) >= 1; }))
            return;
        // One more probe through the queue: whatever the show did has been done by then.
        HWND hDlg = DialogWindow(dlg);
        ::PostMessageA(hDlg, WM_APP_PROBE, 0, 0);
        PollUntil([&] { return OnUi([&] { return LRESULT(dlg.m_probeVisible.size()); }) == 4; });
        bVisible = ::IsWindowVisible(hDlg);
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        ::GetWindowPlacement(hDlg, &wp);
        nShowCmd = wp.showCmd;
        EndRun(dlg, IDOK);
    });

    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.m_nShows, 1);
    EXPECT_EQ(dlg.m_nProbesAtShow, 3u) << "shown before the queue had run empty";
    ASSERT_GE(dlg.m_probeVisible.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(dlg.m_probeVisible[i]) << "probe " << i;
    EXPECT_EQ(bVisible, !bHideOnFirstShow);
    if (!bHideOnFirstShow) {
        EXPECT_EQ(nShowCmd, static_cast<UINT>(SW_SHOWNORMAL));
    }
}

INSTANTIATE_TEST_SUITE_P(Shows, FirstShowTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("HandlerKeepsItHidden")
                                               : std::string("Shown");
                         });

// ---------------------------------------------------------------------------------------------

class COuterDlg : public CRunDlg {
public:
    CRunDlg m_inner;
    INT_PTR m_nInnerResult = 0;
    bool m_bInnerGoneAtReturn = false;
    bool m_bEnabledAtInnerReturn = false;

protected:
    LRESULT OnNest(WPARAM, LPARAM) {
        m_nInnerResult = m_inner.DoModal();
        m_bInnerGoneAtReturn = m_inner.m_hWndMade && !::IsWindow(m_inner.m_hWndMade);
        m_bEnabledAtInnerReturn = ::IsWindowEnabled(m_hWnd) != FALSE;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterDlg, CRunDlg)
    ON_MESSAGE(WM_APP_NEST, &COuterDlg::OnNest)
END_MESSAGE_MAP()

TEST(DoModalTest, RunStartedInsideARunReturnsFirstAndTheOuterGoesOn) {
    COuterDlg outer;
    CMainWndScope scope(&outer);
    HWND hInnerOwner = nullptr;
    bool bOuterEnabledDuringInner = true, bOuterAliveAfterInner = false;
    int nPingsAfterInner = 0;
    const INT_PTR nResult = RunModal(outer, [&] {
        HWND hOuter = WaitForShownWindow(outer);
        if (!hOuter)
            return;
        ::PostMessageA(hOuter, WM_APP_NEST, 0, 0);
        HWND hInner = WaitForShownWindow(outer.m_inner);
        if (!hInner) {
            ADD_FAILURE() << "the inner dialog never showed";
            return;
        }
        hInnerOwner = ::GetWindow(hInner, GW_OWNER);
        bOuterEnabledDuringInner = ::IsWindowEnabled(hOuter);
        EndRun(outer.m_inner, 7);
        PollUntil([&] { return OnUi([&] { return LRESULT(outer.m_nInnerResult); }) != 0; });
        bOuterAliveAfterInner = ::IsWindow(hOuter) && ::IsWindowVisible(hOuter);
        // The outer loop still runs: a posted message reaches the outer dialog.
        ::PostMessageA(hOuter, WM_APP_PING, 0, 0);
        PollUntil([&] { return OnUi([&] { return LRESULT{outer.m_nPings}; }) == 1; });
        nPingsAfterInner = static_cast<int>(OnUi([&] { return LRESULT{outer.m_nPings}; }));
        EndRun(outer, 9);
    });

    EXPECT_EQ(outer.m_nInnerResult, 7);
    EXPECT_EQ(nResult, 9);
    EXPECT_EQ(hInnerOwner, outer.m_hWndMade);
    EXPECT_FALSE(bOuterEnabledDuringInner);
    EXPECT_TRUE(outer.m_bInnerGoneAtReturn);
    EXPECT_TRUE(outer.m_bEnabledAtInnerReturn);
    EXPECT_TRUE(bOuterAliveAfterInner);
    EXPECT_EQ(nPingsAfterInner, 1);
    EXPECT_FALSE(::IsWindow(outer.m_hWndMade));
}

// A quit request (PostQuitMessage) is for the application's loop: the inner run that takes it
// ends and hands it on, so that the outer run ends too, by itself.
TEST(DoModalTest, QuitRequestTakenByAnInnerRunEndsTheOuterRunToo) {
    COuterDlg outer;
    CMainWndScope scope(&outer);
    RunModal(outer, [&] {
        HWND hOuter = WaitForShownWindow(outer);
        if (!hOuter)
            return;
        ::PostMessageA(hOuter, WM_APP_NEST, 0, 0);
        if (!WaitForShownWindow(outer.m_inner)) {
            ADD_FAILURE() << "the inner dialog never showed";
            return;
        }
        OnUi([] {
            ::PostQuitMessage(5);
            return LRESULT{0};
        });
        // The outer run is left to end by itself: RunModal fails the test if it stays open.
    });

    EXPECT_NE(outer.m_nInnerResult, 0) << "the inner run did not return";
    EXPECT_TRUE(outer.m_bInnerGoneAtReturn);
    EXPECT_FALSE(::IsWindow(outer.m_hWndMade));
}

// Both runs belong to the main window: the inner run's end must not give it back while the
// outer run still holds it.
TEST(DoModalTest, MainWindowStaysDisabledUntilTheOuterRunEnds) {
    CDialog main;
    ASSERT_TRUE(main.Create(IDD_T_BASIC));
    main.ShowWindow(SW_SHOWNOACTIVATE);
    CMainWndScope scope(&main);
    COuterDlg outer;
    HWND hOuterOwner = nullptr, hInnerOwner = nullptr;
    bool bMainEnabledDuringInner = true, bMainEnabledAfterInner = true;
    const INT_PTR nResult = RunModal(outer, [&] {
        HWND hOuter = WaitForShownWindow(outer);
        if (!hOuter)
            return;
        hOuterOwner = ::GetWindow(hOuter, GW_OWNER);
        ::PostMessageA(hOuter, WM_APP_NEST, 0, 0);
        HWND hInner = WaitForShownWindow(outer.m_inner);
        if (!hInner) {
            ADD_FAILURE() << "the inner dialog never showed";
            return;
        }
        hInnerOwner = ::GetWindow(hInner, GW_OWNER);
        bMainEnabledDuringInner = ::IsWindowEnabled(main.m_hWnd);
        EndRun(outer.m_inner, 7);
        PollUntil([&] { return OnUi([&] { return LRESULT(outer.m_nInnerResult); }) != 0; });
        bMainEnabledAfterInner = ::IsWindowEnabled(main.m_hWnd);
        EndRun(outer, 9);
    });

    EXPECT_EQ(nResult, 9);
    EXPECT_EQ(outer.m_nInnerResult, 7);
    EXPECT_EQ(hOuterOwner, main.m_hWnd);
    EXPECT_EQ(hInnerOwner, main.m_hWnd);
    EXPECT_FALSE(bMainEnabledDuringInner);
    EXPECT_FALSE(bMainEnabledAfterInner) << "the outer run still goes on";
    EXPECT_TRUE(::IsWindowEnabled(main.m_hWnd));
}

} // namespace

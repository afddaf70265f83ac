// The object is attached to its window as the window is created: the creation messages reach
// the class's handlers before WM_INITDIALOG, and a window that cannot be made leaves no trace.
#include "CaseName.h"
#include "ClassLibTestIds.h"
#include "ModalDriver.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CreationEvent {
    UINT nMsg;
    bool bAttached; // the handler's object is the one attached to m_hWnd
};

class CCreationDlg : public CDialog {
public:
    explicit CCreationDlg(UINT nIDTemplate, int nCreateResult = 0)
        : CDialog(nIDTemplate), m_nCreateResult(nCreateResult) {}

    std::vector<CreationEvent> m_events;

protected:
    void Note(UINT nMsg) {
        m_events.push_back({nMsg, m_hWnd && FromHandlePermanent(m_hWnd) == this});
    }
    LRESULT OnNcCreate(WPARAM, LPARAM) {
        Note(WM_NCCREATE);
        return Default();
    }
    int OnCreate(LPCREATESTRUCTW) {
        Note(WM_CREATE);
        if (m_nCreateResult != 0)
            return m_nCreateResult;
        return static_cast<int>(Default());
    }
    void OnSize(UINT, int, int) {
        Note(WM_SIZE);
        Default();
    }
    BOOL OnInitDialog() override {
        Note(WM_INITDIALOG);
        CDialog::OnInitDialog();
        if (m_bEndAtInit)
            EndDialog(IDOK); // the run has nothing more to show
        return TRUE;
    }

public:
    bool m_bEndAtInit = false;

private:
    int m_nCreateResult;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCreationDlg, CDialog)
    ON_MESSAGE(WM_NCCREATE, &CCreationDlg::OnNcCreate)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

// The order of the first occurrence of each creation message.
std::vector<UINT> FirstOccurrences(const std::vector<CreationEvent>& events) {
    std::vector<UINT> order;
    for (const CreationEvent& e : events) {
        bool bSeen = false;
        for (UINT n : order)
            bSeen = bSeen || n == e.nMsg;
        if (!bSeen)
            order.push_back(e.nMsg);
    }
    return order;
}

class CreationOrderTest : public testing::TestWithParam<bool> {};

TEST_P(CreationOrderTest, CreationMessagesReachTheObjectBeforeInitDialog) {
    const bool bModal = GetParam();
    CCreationDlg dlg(IDD_T_BASIC);
    dlg.m_bEndAtInit = bModal;
    if (bModal) {
        EXPECT_EQ(dlg.DoModal(), IDOK);
    } else {
        ASSERT_TRUE(dlg.Create(IDD_T_BASIC));
    }

    const std::vector<UINT> expected = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_INITDIALOG};
    EXPECT_EQ(FirstOccurrences(dlg.m_events), expected);
    for (const CreationEvent& e : dlg.m_events)
        EXPECT_TRUE(e.bAttached) << "message 0x" << std::hex << e.nMsg;
}

INSTANTIATE_TEST_SUITE_P(Runs, CreationOrderTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Modal") : std::string("Modeless");
                         });

struct FailedCreationCase {
    const char* pszName;
    bool bModal;
    UINT nTemplate;
    int nCreateResult;
    bool bWindowMade; // the window existed for a while before it failed
};

class FailedCreationTest : public testing::TestWithParam<FailedCreationCase> {};

TEST_P(FailedCreationTest, LeavesNoWindowAndReportsTheFailure) {
    const FailedCreationCase& c = GetParam();
    // A main window proves that a failed run gives its owner back.
    CDialog main;
    ASSERT_TRUE(main.Create(IDD_T_BASIC));
    CMainWndScope scope(&main);

    CCreationDlg dlg(c.nTemplate, c.nCreateResult);
    dlg.m_bEndAtInit = c.bModal;
    if (c.bModal)
        EXPECT_EQ(dlg.DoModal(), -1);
    else
        EXPECT_FALSE(dlg.Create(c.nTemplate));

    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(main.m_hWnd));
    const bool bCreateSeen = !dlg.m_events.empty();
    EXPECT_EQ(bCreateSeen, c.bWindowMade);
    for (const CreationEvent& e : dlg.m_events)
        EXPECT_NE(e.nMsg, static_cast<UINT>(WM_INITDIALOG));
}

const FailedCreationCase g_failedCreationCases[] = {
    {"ModalMissingTemplate", true, IDD_T_MISSING, 0, false},
    {"ModalCreateReturnsMinusOne", true, IDD_T_BASIC, -1, true},
    {"ModelessMissingTemplate", false, IDD_T_MISSING, 0, false},
    {"ModelessCreateReturnsMinusOne", false, IDD_T_BASIC, -1, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, FailedCreationTest, testing::ValuesIn(g_failedCreationCases),
                         CaseName());

} // namespace

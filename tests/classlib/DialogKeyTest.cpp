// Keys typed into a modal dialog that holds a child page: the modal loop offers them to the
// dialogs from the focus outwards, so a plain page that holds the focus takes Tab, Enter and Esc
// itself, while a page that is a control parent leaves them to the dialog around it, whose Tab
// goes through the page's controls as through its own.
#include "CaseName.h"
#include "ClassLibTestIds.h"
#include "ModalDriver.h"
#include "Win32Test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts OK and Cancel instead of ending anything, so that one run can take several keys.
class CCountingDlg : public CDialog {
public:
    using CDialog::CDialog;
    int m_nOk = 0;
    int m_nCancel = 0;

protected:
    void OnOK() override { ++m_nOk; }
    void OnCancel() override { ++m_nCancel; }
};

class CHostDlg : public CCountingDlg {
public:
    explicit CHostDlg(bool bControlParent)
        : CCountingDlg(IDD_T_PARENT), m_bControlParent(bControlParent) {}
    CCountingDlg m_page;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_page.Create(IDD_T_PAGE, this);
        if (m_bControlParent)
            ::SetWindowLongPtrW(m_page.m_hWnd, GWL_EXSTYLE,
                                ::GetWindowLongPtrW(m_page.m_hWnd, GWL_EXSTYLE) |
                                    WS_EX_CONTROLPARENT);
        m_page.MoveWindow(10, 40, 340, 150, FALSE);
        m_page.ShowWindow(SW_SHOW);
        return TRUE;
    }

private:
    bool m_bControlParent;
};

// Tab with Shift held, in the list of keys.
constexpr WORD SHIFT_TAB = 0xFFFF;

struct KeyCase {
    const char* pszName;
    bool bControlParent; // the page is a control parent
    bool bFocusInPage;
    int nFocusId;
    std::vector<WORD> keys;
    bool bFocusAfterInPage;
    int nFocusAfterId; // the control that has the focus afterwards
    int nPageOk, nPageCancel, nHostOk, nHostCancel;
};

class DialogKeyTest : public testing::TestWithParam<KeyCase> {};

struct Observed {
    HWND hFocus;
    int nPageOk, nPageCancel, nHostOk, nHostCancel;
};

TEST_P(DialogKeyTest, KeyActsInTheDialogThatHoldsTheFocus) {
    const KeyCase& c = GetParam();
    CHostDlg dlg(c.bControlParent);
    Observed seen{};
    HWND hFocusAfter = nullptr;
    bool bReady = false;
    auto observe = [&] {
        OnUi([&] {
            seen = {::GetFocus(), dlg.m_page.m_nOk, dlg.m_page.m_nCancel, dlg.m_nOk, dlg.m_nCancel};
            return LRESULT{0};
        });
        return seen;
    };
    const INT_PTR nResult = RunModal(dlg, [&] {
        HWND hHost = WaitForShownWindow(dlg);
        if (!hHost)
            return;
        const HWND hPage = DialogWindow(dlg.m_page);
        HWND hFocus = ::GetDlgItem(c.bFocusInPage ? hPage : hHost, c.nFocusId);
        hFocusAfter = ::GetDlgItem(c.bFocusAfterInPage ? hPage : hHost, c.nFocusAfterId);
        OnUi([&] {
            ::SetForegroundWindow(hHost);
            ::SetFocus(hFocus);
            return LRESULT{0};
        });
        bReady = PollUntil(
            [&] { return observe().hFocus == hFocus && ::GetForegroundWindow() == hHost; });
        if (!bReady)
            return;
        for (WORD wVk : c.keys) {
            const Observed before = observe();
            if (wVk == SHIFT_TAB) {
                INPUT inputs[] = {KeyInput(VK_SHIFT, 0), KeyInput(VK_TAB, 0),
                                  KeyInput(VK_TAB, KEYEVENTF_KEYUP),
                                  KeyInput(VK_SHIFT, KEYEVENTF_KEYUP)};
                ::SendInput(4, inputs, sizeof(INPUT));
            } else {
                PressKey(wVk);
            }
            // Each key changes the focus or a count; wait for it, then for the queue to empty.
            PollUntil([&] {
                const Observed now = observe();
                return now.hFocus != before.hFocus || now.nPageOk != before.nPageOk ||
                       now.nPageCancel != before.nPageCancel || now.nHostOk != before.nHostOk ||
                       now.nHostCancel != before.nHostCancel;
            });
            PollUntil([] {
                return OnUi([] { return LRESULT{HIWORD(::GetQueueStatus(QS_KEY)) == 0}; }) != 0;
            });
        }
        observe();
        OnUi([&] {
            dlg.EndDialog(IDOK); // OK and Cancel only count here
            return LRESULT{0};
        });
    });

    EXPECT_EQ(nResult, IDOK);
    ASSERT_TRUE(bReady) << "could not put the focus on the control";
    EXPECT_EQ(seen.hFocus, hFocusAfter);
    EXPECT_EQ(seen.nPageOk, c.nPageOk);
    EXPECT_EQ(seen.nPageCancel, c.nPageCancel);
    EXPECT_EQ(seen.nHostOk, c.nHostOk);
    EXPECT_EQ(seen.nHostCancel, c.nHostCancel);
}

// clang-format off
const KeyCase g_keyCases[] = {
    // name, page a control parent?, focus in the page?, focus on, keys, focus after in the page?, focus after,
    //     page OK, page Cancel, host OK, host Cancel
    {"TabMovesToThePagesNextControl",   false, true,  IDC_T_PAGE_EDIT1,  {VK_TAB},                     true,  IDC_T_PAGE_EDIT2,  0, 0, 0, 0},
    {"TabCyclesWithinThePage",          false, true,  IDC_T_PAGE_EDIT1,  {VK_TAB, VK_TAB, VK_TAB, VK_TAB}, true, IDC_T_PAGE_EDIT1, 0, 0, 0, 0},
    {"EnterInPageIsThePagesOk",         false, true,  IDC_T_PAGE_EDIT1,  {VK_RETURN},                  true,  IDC_T_PAGE_EDIT1,  1, 0, 0, 0},
    {"EscapeInPageIsThePagesCancel",    false, true,  IDC_T_PAGE_EDIT2,  {VK_ESCAPE},                  true,  IDC_T_PAGE_EDIT2,  0, 1, 0, 0},
    {"EnterInHostIsTheHostsOk",         false, false, IDC_T_PARENT_EDIT, {VK_RETURN},                  false, IDC_T_PARENT_EDIT, 0, 0, 1, 0},
    {"EscapeInHostIsTheHostsCancel",    false, false, IDC_T_PARENT_EDIT, {VK_ESCAPE},                  false, IDC_T_PARENT_EDIT, 0, 0, 0, 1},
    // The host's controls come first, then the page's (made after them).
    {"TabFromTheHostGoesIntoAControlParentPage", true, false, IDCANCEL, {VK_TAB},                  true,  IDC_T_PAGE_EDIT1,  0, 0, 0, 0},
    {"TabLeavesAControlParentPage",     true,  true,  IDCANCEL,          {VK_TAB},                     false, IDC_T_PARENT_EDIT, 0, 0, 0, 0},
    {"ShiftTabLeavesAControlParentPage", true, true,  IDC_T_PAGE_EDIT1,  {SHIFT_TAB},                  false, IDCANCEL,          0, 0, 0, 0},
    {"EnterInAControlParentPageIsTheHostsOk", true, true, IDC_T_PAGE_EDIT1, {VK_RETURN},               true,  IDC_T_PAGE_EDIT1,  0, 0, 1, 0},
    {"EscapeInAControlParentPageIsTheHostsCancel", true, true, IDC_T_PAGE_EDIT2, {VK_ESCAPE},          true,  IDC_T_PAGE_EDIT2,  0, 0, 0, 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest, testing::ValuesIn(g_keyCases), CaseName());

} // namespace

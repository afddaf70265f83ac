// The help command: a window that has no handler for it leaves it to the application object.
#include "CaseName.h"
#include "ClassLibTestIds.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class COwnHelpDlg : public CDialog {
public:
    int m_nHelp = 0;

protected:
    void OnHelpCommand() { ++m_nHelp; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnHelpDlg, CDialog)
    ON_COMMAND(ID_HELP, &COwnHelpDlg::OnHelpCommand)
END_MESSAGE_MAP()

enum HelpTarget {
    HELP_TOP_LEVEL,
    HELP_PAGE,
    HELP_BOUND_CONTROL,
    HELP_OWN_HANDLER,
    HELP_F1,
    HELP_F1_ON_OWN_HANDLERS_CONTROL
};

struct HelpCase {
    const char* pszName;
    HelpTarget eTarget;
    int nAppExpected;
    int nWindowExpected;
};

class HelpCommandTest : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpCommandTest, HelpCommandReachesTheApplicationUnlessTheWindowTakesIt) {
    const HelpCase& c = GetParam();
    COwnHelpDlg own;
    CDialog top, page;
    CButton btn, btnOwn;
    ASSERT_TRUE(own.Create(IDD_T_BASIC));
    ASSERT_TRUE(top.Create(IDD_T_BASIC));
    ASSERT_TRUE(page.Create(IDD_T_PAGE, &top));
    ASSERT_TRUE(btn.SubclassDlgItem(IDC_T_BUTTON, &top));
    ASSERT_TRUE(btnOwn.SubclassDlgItem(IDC_T_BUTTON, &own));
    g_theApp.m_nHelpCommands = 0;

    // What F1 sends: WM_HELP to a window, naming it as the item whose help is asked for.
    const auto pressF1On = [](CWnd& wnd) {
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = wnd.m_hWnd;
        wnd.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    };
    switch (c.eTarget) {
    case HELP_TOP_LEVEL:
        top.SendMessage(WM_COMMAND, ID_HELP);
        break;
    case HELP_PAGE:
        page.SendMessage(WM_COMMAND, ID_HELP);
        break;
    case HELP_BOUND_CONTROL:
        btn.SendMessage(WM_COMMAND, ID_HELP);
        break;
    case HELP_OWN_HANDLER:
        own.SendMessage(WM_COMMAND, ID_HELP);
        break;
    case HELP_F1:
        pressF1On(top);
        break;
    case HELP_F1_ON_OWN_HANDLERS_CONTROL:
        // A control's help request goes up to its window, which takes the command itself.
        pressF1On(btnOwn);
        break;
    }

    EXPECT_EQ(g_theApp.m_nHelpCommands, c.nAppExpected);
    EXPECT_EQ(own.m_nHelp, c.nWindowExpected);
}

const HelpCase g_helpCases[] = {
    {"TopLevelDialog", HELP_TOP_LEVEL, 1, 0},
    {"ChildPage", HELP_PAGE, 1, 0},
    {"BoundControl", HELP_BOUND_CONTROL, 1, 0},
    {"WindowWithItsOwnHandler", HELP_OWN_HANDLER, 0, 1},
    {"HelpRequestOfATopLevelWindow", HELP_F1, 1, 0},
    {"HelpRequestOfABoundControlOfAWindowWithItsOwnHandler", HELP_F1_ON_OWN_HANDLERS_CONTROL, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Targets, HelpCommandTest, testing::ValuesIn(g_helpCases), CaseName());

} // namespace

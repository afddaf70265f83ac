// The pages under the tabs: which one shows, and what Enter and Esc do inside one.
#include "CaseName.h"
#include "AppTest.h"
#include "Input.h"
#include "RunKey.h"
#include "WindowQuery.h"

#include <string>

namespace {

struct PageKeyCase {
    const char* pszName;
    AppPage ePage;
    int nControl;
    WORD nKey;
};

} // namespace

class PageKeyTest : public AppTest, public testing::WithParamInterface<PageKeyCase> {};

// Inside a page, Enter and Esc act for the whole window, as everywhere in it: Enter hides the
// window with the page as it was and the program goes on, Esc ends the program. Neither touches
// the autostart setting, nor the page's own values.
TEST_P(PageKeyTest, EnterHidesTheWindowAndEscEndsTheProgram) {
    CRunKeyGuard guard;
    DeleteAutostartValue();
    ASSERT_TRUE(Start());
    const AppPage ePage = GetParam().ePage;
    m_app.SelectTab(ePage);
    ASSERT_TRUE(::IsWindowVisible(m_app.Page(ePage)));
    ASSERT_TRUE(m_app.FocusControl(m_app.PageControl(ePage, GetParam().nControl)));

    PressKey(GetParam().nKey);
    if (GetParam().nKey == VK_ESCAPE) {
        EXPECT_TRUE(m_app.WaitForExit()) << "the program still runs";
    } else {
        EXPECT_TRUE(PumpUntil([this] { return !::IsWindowVisible(m_app.MainWindow()); }))
            << "the window still shows";
        ASSERT_TRUE(m_app.Flush());
        EXPECT_TRUE(m_app.IsRunning());
        EXPECT_EQ(static_cast<int>(ePage), m_app.SelectedTab());
        EXPECT_NE(0, ::GetWindowLongW(m_app.Page(ePage), GWL_STYLE) & WS_VISIBLE)
            << "the page went away";
        EXPECT_EQ(L"1", ReadText(m_app.PageControl(PAGE_REST, IDC_REST_MINUTES)));
        EXPECT_EQ(BST_UNCHECKED,
                  ::SendMessageA(m_app.PageControl(PAGE_BASIC, IDC_AUTOSTART), BM_GETCHECK, 0, 0));
    }
    RegistryValue value;
    EXPECT_FALSE(ReadAutostartValue(value)) << "the key changed the autostart setting";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyTest,
    testing::Values(PageKeyCase{"EscOnAutostartBox", PAGE_BASIC, IDC_AUTOSTART, VK_ESCAPE},
                    PageKeyCase{"EnterOnAutostartBox", PAGE_BASIC, IDC_AUTOSTART, VK_RETURN},
                    PageKeyCase{"EscOnRestMinutes", PAGE_REST, IDC_REST_MINUTES, VK_ESCAPE},
                    PageKeyCase{"EnterOnRestMinutes", PAGE_REST, IDC_REST_MINUTES, VK_RETURN},
                    PageKeyCase{"EnterOnCountdown", PAGE_REST, IDC_COUNTDOWN, VK_RETURN}),
    CaseName());

class PageTest : public AppTest {};

TEST_F(PageTest, TabSelectionShowsItsPageAndNoneHidesAll) {
    ASSERT_TRUE(Start());
    const struct {
        int nItem;
        bool bBasic, bRest, bAbout;
    } CASES[] = {{1, false, true, false},
                 {2, false, false, true},
                 {0, true, false, false},
                 {-1, false, false, false}};
    for (const auto& tab : CASES) {
        SCOPED_TRACE("tab item " + std::to_string(tab.nItem));
        m_app.SelectTab(tab.nItem);
        EXPECT_EQ(tab.nItem, m_app.SelectedTab());
        EXPECT_EQ(tab.bBasic, ::IsWindowVisible(m_app.Page(PAGE_BASIC)) != FALSE);
        EXPECT_EQ(tab.bRest, ::IsWindowVisible(m_app.Page(PAGE_REST)) != FALSE);
        EXPECT_EQ(tab.bAbout, ::IsWindowVisible(m_app.Page(PAGE_ABOUT)) != FALSE);
    }
    EXPECT_TRUE(m_app.IsRunning());
}

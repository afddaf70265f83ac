// The pages under the tabs: which one shows, and where Enter and Esc go inside one.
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

// Inside a page, Enter and Esc go to the page and do nothing there: the page stays, the
// program goes on, and the autostart setting is untouched.
TEST_P(PageKeyTest, PageStaysAndTheProgramGoesOn) {
    CRunKeyGuard guard;
    DeleteAutostartValue();
    ASSERT_TRUE(Start());
    const AppPage ePage = GetParam().ePage;
    m_app.SelectTab(ePage);
    ASSERT_TRUE(::IsWindowVisible(m_app.Page(ePage)));
    ASSERT_TRUE(m_app.FocusControl(m_app.PageControl(ePage, GetParam().nControl)));

    PressKey(GetParam().nKey);
    // The key comes after every posted message, a flush marker included, and it has no effect
    // to wait for. A click behind it does, and only on a page that still shows: the up arrow of
    // the rest minutes, or the autostart box on the basic page.
    const HWND hWitness =
        m_app.PageControl(ePage, ePage == PAGE_REST ? IDC_REST_SPIN : IDC_AUTOSTART);
    RECT rc{};
    ::GetWindowRect(hWitness, &rc);
    ClickAt({(rc.left + rc.right) / 2, rc.top + 2});
    ParkPointer();
    if (ePage == PAGE_REST) {
        EXPECT_TRUE(PumpUntil([&] {
            return ReadText(m_app.PageControl(PAGE_REST, IDC_REST_MINUTES)) == L"2";
        })) << "the page went away";
    } else {
        EXPECT_TRUE(PumpUntil([&] {
            return ::SendMessageA(hWitness, BM_GETCHECK, 0, 0) == BST_CHECKED;
        })) << "the page went away, or the key changed the autostart box";
    }
    ASSERT_TRUE(m_app.Flush());
    EXPECT_TRUE(::IsWindowVisible(m_app.Page(ePage)));
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
    EXPECT_TRUE(m_app.IsRunning());
    RegistryValue value;
    EXPECT_EQ(ePage == PAGE_BASIC, ReadAutostartValue(value))
        << "the key changed the autostart setting";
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

// The tray icon's callback, its menu, and the icon after the shell's restart.
#include "CaseName.h"
#include "AppTest.h"
#include "Input.h"
#include "KeyProbe.h"
#include "TrayMenu.h"
#include "WindowQuery.h"

namespace {

struct TrayMouseCase {
    const char* pszName;
    UINT nMouseMessage;
    bool bShows;
};

} // namespace

class TrayMouseTest : public AppTest, public testing::WithParamInterface<TrayMouseCase> {};

TEST_P(TrayMouseTest, OnlyLeftPressAndDoubleClickShowTheHiddenWindow) {
    ASSERT_TRUE(Start());
    m_app.SelectTab(PAGE_REST);
    RECT rcBefore{};
    ::GetWindowRect(m_app.MainWindow(), &rcBefore);
    ASSERT_TRUE(m_app.HideByOk());

    m_app.PostTrayNotify(GetParam().nMouseMessage);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(GetParam().bShows, ::IsWindowVisible(m_app.MainWindow()) != FALSE);
    EXPECT_EQ(nullptr, FindMenuWindow(m_app.ProcessId()));
    if (GetParam().bShows) {
        // Back as it was: same place, same page.
        RECT rcAfter{};
        ::GetWindowRect(m_app.MainWindow(), &rcAfter);
        EXPECT_TRUE(::EqualRect(&rcBefore, &rcAfter));
        EXPECT_EQ(PAGE_REST, m_app.SelectedTab());
        EXPECT_TRUE(::IsWindowVisible(m_app.Page(PAGE_REST)));
        EXPECT_FALSE(::IsWindowVisible(m_app.Page(PAGE_BASIC)));
    }
}

INSTANTIATE_TEST_SUITE_P(Callbacks, TrayMouseTest,
                         testing::Values(TrayMouseCase{"LeftPress", WM_LBUTTONDOWN, true},
                                         TrayMouseCase{"LeftDoubleClick", WM_LBUTTONDBLCLK, true},
                                         TrayMouseCase{"LeftRelease", WM_LBUTTONUP, false},
                                         TrayMouseCase{"RightRelease", WM_RBUTTONUP, false},
                                         TrayMouseCase{"MiddlePress", WM_MBUTTONDOWN, false},
                                         TrayMouseCase{"Movement", WM_MOUSEMOVE, false}),
                         CaseName());

class TrayTest : public AppTest {};

TEST_F(TrayTest, DoubleClickSequenceShowsTheWindowOnce) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_app.HideByOk());
    for (UINT nMessage : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        m_app.PostTrayNotify(nMessage);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
    EXPECT_TRUE(m_app.IsRunning());
}

TEST_F(TrayTest, RightPressOpensTheMenuWithThreeItemsAndASeparator) {
    ASSERT_TRUE(Start());
    MenuPicture expected;
    ASSERT_TRUE(ShowExpectedTrayMenu(expected));
    ASSERT_EQ(4u, expected.vecItems.size());
    ASSERT_TRUE(m_app.HideByOk());

    const HWND hMenu = OpenTrayMenu(m_app);
    ASSERT_NE(nullptr, hMenu) << "no menu on the right press";
    EXPECT_TRUE(MenuLooksLike(hMenu, expected))
        << "the menu differs from show, about, a separator and exit with their texts";

    ChooseMenuItem(expected, 0);
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(m_app.MainWindow()) != FALSE; }));
    EXPECT_EQ(nullptr, FindMenuWindow(m_app.ProcessId()));
    EXPECT_TRUE(m_app.IsRunning());
}

TEST_F(TrayTest, AboutShowsTheHiddenWindowWithTheAboutPage) {
    ASSERT_TRUE(Start());
    MenuPicture expected;
    ASSERT_TRUE(ShowExpectedTrayMenu(expected));
    m_app.SelectTab(PAGE_REST);
    ASSERT_TRUE(m_app.HideByOk());

    ASSERT_NE(nullptr, OpenTrayMenu(m_app));
    ChooseMenuItem(expected, 1);
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(m_app.MainWindow()) != FALSE; }));
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(PAGE_ABOUT, m_app.SelectedTab());
    EXPECT_TRUE(::IsWindowVisible(m_app.Page(PAGE_ABOUT)));
    EXPECT_FALSE(::IsWindowVisible(m_app.Page(PAGE_BASIC)));
    EXPECT_FALSE(::IsWindowVisible(m_app.Page(PAGE_REST)));
}

// When the shell announces a new taskbar, the icon is added again as it stands: the current
// tooltip and icon, and still one icon in the notification area.
TEST_F(TrayTest, TaskbarCreatedAddsTheIconAgainAsItStands) {
    ASSERT_TRUE(Start());
    const TrayRecord first = Records().front();
    SendMouseNudge();
    m_app.PostTicks(4);
    ASSERT_TRUE(m_app.Flush());
    const size_t nBefore = m_observer.Count();

    ::SendMessageA(m_app.MainWindow(), ::RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    // The program's own ticks may send their modifications around it.
    TrayRecord again;
    ASSERT_TRUE(PumpUntil([&] {
        for (const TrayRecord& record : RecordsSince(nBefore))
            if (record.nMessage == NIM_ADD) {
                again = record;
                return true;
            }
        return false;
    })) << "no NIM_ADD after TaskbarCreated";
    EXPECT_EQ(TitleWith(L"00:59:57"), again.strTip);
    EXPECT_EQ(first.nIcon, again.nIcon);
    EXPECT_EQ(first.nId, again.nId);
    EXPECT_EQ(first.nFlags, again.nFlags);
    EXPECT_EQ(first.nCallbackMessage, again.nCallbackMessage);
    EXPECT_EQ(m_nIconsBefore + 1, CountTrayIcons());
}

namespace {

struct MenuDismissCase {
    const char* pszName;
    bool bClickElsewhere; // a click on another program's window; else Esc
};

} // namespace

class TrayMenuDismissTest : public AppTest, public testing::WithParamInterface<MenuDismissCase> {};

// The menu closes as menus do everywhere on the desktop, and the user's window keeps the
// keyboard: the hidden main window is not left in the foreground, where an Esc meant for the
// user's window would end the program.
TEST_P(TrayMenuDismissTest, MenuClosesAndTheUserKeepsTheKeyboard) {
    CKeyProbe other;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(other.TakeFocus());
    ASSERT_TRUE(m_app.HideInactive());
    ASSERT_NE(nullptr, OpenTrayMenu(m_app));

    if (GetParam().bClickElsewhere) {
        RECT rc{};
        ::GetWindowRect(other.Window(), &rc);
        ClickAt(CenterOf(rc));
        ParkPointer();
    } else {
        PressKey(VK_ESCAPE);
    }
    EXPECT_TRUE(PumpUntil([&] { return FindMenuWindow(m_app.ProcessId()) == nullptr; }, 3000))
        << "the menu stays open";
    EXPECT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == other.Window(); }, 2000));
    EXPECT_TRUE(other.KeyArrives(VK_ESCAPE));
    ASSERT_TRUE(m_app.Flush());
    EXPECT_TRUE(m_app.IsRunning());
    EXPECT_FALSE(::IsWindowVisible(m_app.MainWindow()));
}

INSTANTIATE_TEST_SUITE_P(Dismiss, TrayMenuDismissTest,
                         testing::Values(MenuDismissCase{"ClickOnAnotherWindow", true},
                                         MenuDismissCase{"Escape", false}),
                         CaseName());

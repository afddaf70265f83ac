// A start at logon: the Run value passes a switch, and the program then starts with its tray
// icon alone; the tray shows the window when the user asks for it.
#include "CaseName.h"
#include "AppTest.h"
#include "Input.h"
#include "TrayMenu.h"
#include "WindowQuery.h"

#include <functional>

namespace {

struct StartCase {
    const char* pszName;
    const char* pszArguments;
    bool bInTray;
};

} // namespace

class StartSwitchTest : public AppTest, public testing::WithParamInterface<StartCase> {};

// Only the switch, as a whole argument in any case, keeps the window hidden; every start adds
// the icon and counts, and the window stays as it came up.
TEST_P(StartSwitchTest, SwitchStartsWithTheTrayIconAlone) {
    const StartCase& start = GetParam();
    ASSERT_TRUE(Start(m_app, start.pszArguments, start.bInTray ? START_IN_TRAY : START_SHOWN));
    // A window to be shown is shown once the program's queue first runs empty, which comes
    // before its first tick.
    ASSERT_NE(0u, WaitForRealTick());
    EXPECT_EQ(!start.bInTray, ::IsWindowVisible(m_app.MainWindow()) != FALSE);
    if (start.bInTray) {
        EXPECT_NE(m_app.MainWindow(), ::GetForegroundWindow())
            << "the hidden window took the foreground: keys would go to it";
    }
    const TrayRecord add = Records().front();
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), add.nMessage);
    EXPECT_EQ(TITLE, add.strTip);
    EXPECT_EQ(m_nIconsBefore + 1, CountTrayIcons());

    SendMouseNudge();
    m_app.PostTicks(4);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(L"00:59:57", m_app.CountdownText());
    EXPECT_EQ(TitleWith(L"00:59:57"), Records().back().strTip);
    EXPECT_EQ(!start.bInTray, ::IsWindowVisible(m_app.MainWindow()) != FALSE);
}

INSTANTIATE_TEST_SUITE_P(Arguments, StartSwitchTest,
                         testing::Values(StartCase{"NoArguments", "", false},
                                         StartCase{"OtherArguments", "--from-run 42", false},
                                         StartCase{"Switch", "/autostart", true},
                                         StartCase{"SwitchInCapitalsAfterAnother", "-x /AutoStart",
                                                   true},
                                         StartCase{"LongerWord", "/autostarts", false}),
                         CaseName());

namespace {

struct ShowCase {
    const char* pszName;
    std::function<bool(const CAppProcess&)> fnShow;
    AppPage ePage; // the page the window shows with
};

bool ChooseFromTrayMenu(const CAppProcess& app, int nPosition) {
    MenuPicture expected;
    if (!ShowExpectedTrayMenu(expected) || !OpenTrayMenu(app))
        return false;
    ChooseMenuItem(expected, nPosition);
    return true;
}

} // namespace

class ShowAfterQuietStartTest : public AppTest, public testing::WithParamInterface<ShowCase> {};

// The first show from the tray shows the window whole, with the basic page, or with the about
// page when "关于" asked for it.
TEST_P(ShowAfterQuietStartTest, TrayShowsTheWindowWithItsPage) {
    const ShowCase& show = GetParam();
    ASSERT_TRUE(Start(m_app, "/autostart", START_IN_TRAY));
    ASSERT_NE(0u, WaitForRealTick());
    ASSERT_FALSE(::IsWindowVisible(m_app.MainWindow()));

    ASSERT_TRUE(show.fnShow(m_app));
    ASSERT_TRUE(PumpUntil([this] { return ::IsWindowVisible(m_app.MainWindow()) != FALSE; }))
        << "the window did not show";
    ASSERT_TRUE(m_app.Flush());
    EXPECT_TRUE(::IsWindowEnabled(m_app.MainWindow()));
    EXPECT_EQ(show.ePage, m_app.SelectedTab());
    for (AppPage ePage : {PAGE_BASIC, PAGE_REST, PAGE_ABOUT})
        EXPECT_EQ(ePage == show.ePage, ::IsWindowVisible(m_app.Page(ePage)) != FALSE)
            << "page " << ePage;
    // On the screen, with its controls: shown as a start by hand shows it.
    RECT rc{};
    ::GetWindowRect(m_app.MainWindow(), &rc);
    RECT rcScreen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT rcBoth{};
    EXPECT_TRUE(::IntersectRect(&rcBoth, &rc, &rcScreen) && ::EqualRect(&rcBoth, &rc))
        << "the window lies off the screen";
    EXPECT_TRUE(::IsWindowVisible(m_app.MainControl(IDOK)));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ShowAfterQuietStartTest,
    testing::Values(ShowCase{"LeftPressOnTheIcon",
                             [](const CAppProcess& app) {
                                 app.PostTrayNotify(WM_LBUTTONDOWN);
                                 return true;
                             },
                             PAGE_BASIC},
                    ShowCase{"ShowFromTheMenu",
                             [](const CAppProcess& app) { return ChooseFromTrayMenu(app, 0); },
                             PAGE_BASIC},
                    ShowCase{"AboutCommand",
                             [](const CAppProcess& app) {
                                 app.PostCommand(app.MainWindow(), ID_TRAY_ABOUT);
                                 return true;
                             },
                             PAGE_ABOUT},
                    ShowCase{"AboutFromTheMenu",
                             [](const CAppProcess& app) { return ChooseFromTrayMenu(app, 1); },
                             PAGE_ABOUT}),
    CaseName());

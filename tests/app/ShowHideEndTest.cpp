// Which user actions hide the main window, which end the program, and which only reach a page.
#include "AppTest.h"
#include "Input.h"
#include "RunKey.h"
#include "TrayMenu.h"
#include "WindowQuery.h"
#include "resource.h"

#include <functional>

namespace {

// One row for HideTest, EndTest and HelpTest, which share this type and differ in what they expect
// afterwards. An action only sets things off: its true does not mean that the program has handled
// it, so the tests call Flush or WaitForExit before they look.
struct ActionCase {
    const char* pszName;
    // Carries the action out on the running program; false if it could not be done.
    std::function<bool(CAppProcess&)> fnAct;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name;
// without it the struct would come out as raw bytes.
void PrintTo(const ActionCase& action, std::ostream* pOut) {
    *pOut << action.pszName;
}

// The name becomes the last part of the test's name, as in
// Actions/EndTest.EndsTheProgramAndRemovesIconAndHooks/AltF4, so names must be unique within a
// suite and free of spaces and punctuation.
std::string ActionName(const testing::TestParamInfo<ActionCase>& info) {
    return info.param.pszName;
}

// PressKey names no window, so the key goes wherever the focus is. That is why the focus is set
// first, and why the result tells only whether the control got it.
bool PressOn(CAppProcess& app, HWND hControl, WORD nKey) {
    if (!app.FocusControl(hControl))
        return false;
    PressKey(nKey);
    return true;
}

bool AltF4(CAppProcess& app) {
    if (!app.BringToFront())
        return false;
    // Alt is held down around F4. The release must follow, or later keys would arrive as Alt
    // combinations.
    SendKeyEvent(VK_MENU, false);
    PressKey(VK_F4);
    SendKeyEvent(VK_MENU, true);
    return true;
}

// The short-circuit fixes the order: the expected picture first, then hiding (only with bHidden),
// then the real menu. The first step that fails ends the attempt before anything is chosen.
bool ExitFromTrayMenu(CAppProcess& app, bool bHidden) {
    MenuPicture expected;
    if (!ShowExpectedTrayMenu(expected) || (bHidden && !app.HideByOk()) || !OpenTrayMenu(app))
        return false;
    // The entry is chosen by its number in the expected picture, so a change in the menu's order
    // must be followed here.
    ChooseMenuItem(expected, 3);
    return true;
}

} // namespace

class HideTest : public AppTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(HideTest, HidesAndEverythingKeepsRunning) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetParam().fnAct(m_app));
    // A click may only have been posted so far; without this the window could be looked at before
    // the program has handled it.
    ASSERT_TRUE(m_app.Flush());
    EXPECT_FALSE(::IsWindowVisible(m_app.MainWindow()));
    ASSERT_TRUE(m_app.IsRunning());

    // Hooks, ticks, texts and the tray icon go on while the window is hidden.
    const size_t nBefore = m_observer.Count();
    // One nudge and four ticks take three seconds off the hour: 01:00:00 becomes 00:59:57, and the
    // fourth tick takes nothing more.
    SendMouseNudge();
    m_app.PostTicks(4);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ("00:59:57", m_app.CountdownText());
    // Compared as hex, so that a failure shows the exact bytes of the title.
    EXPECT_EQ(HexBytes(TitleWith("00:59:57")), HexBytes(m_app.Caption()));
    // Proves that a tray call came after the window was hidden, and that back() below has a record
    // to return.
    ASSERT_FALSE(RecordsSince(nBefore).empty());
    EXPECT_EQ(HexBytes(TitleWith("00:59:57")), HexBytes(Records().back().strTip));
    EXPECT_EQ(m_nIconsBefore + 1, CountTrayIcons());
    // Looked at again because the ticks and the new texts must not bring the window back.
    EXPECT_FALSE(::IsWindowVisible(m_app.MainWindow()));
}

INSTANTIATE_TEST_SUITE_P(Actions, HideTest,
                         testing::Values(ActionCase{"OkButton",
                                                    [](CAppProcess& app) {
                                                        ::PostMessageA(app.MainControl(IDOK),
                                                                       BM_CLICK, 0, 0);
                                                        return true;
                                                    }},
                                         ActionCase{"EnterOnOkButton",
                                                    [](CAppProcess& app) {
                                                        return PressOn(app, app.MainControl(IDOK),
                                                                       VK_RETURN);
                                                    }}),
                         ActionName);

class EndTest : public AppTest, public testing::WithParamInterface<ActionCase> {};

// Every way out ends the process through the window's destruction, which removes the tray icon
// (an explicit NIM_DELETE: Wine's shell keeps icons of ended programs) and the hooks.
TEST_P(EndTest, EndsTheProgramAndRemovesIconAndHooks) {
    ASSERT_TRUE(Start());
    // Without an icon here, the count at the end would be back at m_nIconsBefore even if the
    // program had never added one.
    ASSERT_EQ(m_nIconsBefore + 1, CountTrayIcons());
    ASSERT_TRUE(GetParam().fnAct(m_app));
    ASSERT_TRUE(m_app.WaitForExit()) << "the program still runs";

    const std::vector<TrayRecord> vecRecords = Records();
    // Has to stop the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(vecRecords.empty());
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), vecRecords.back().nMessage);
    EXPECT_EQ(1u, vecRecords.back().nId);
    EXPECT_TRUE(WaitUntil([this] { return CountTrayIcons() == m_nIconsBefore; }));
    // Made only once the program has ended, so a key that fails to arrive points to something the
    // program left behind.
    CKeyProbe probe;
    ASSERT_TRUE(probe.Activate());
    EXPECT_TRUE(probe.KeyArrives('A')) << "keys do not reach other windows any more";
}

// The effect of Enter depends on the focus: on the OK button it hides the window (see HideTest),
// on the exit button and on the tabs it ends the program.
INSTANTIATE_TEST_SUITE_P(
    Actions, EndTest,
    testing::Values(
        ActionCase{"ExitButton",
                   [](CAppProcess& app) {
                       return ::PostMessageA(app.MainControl(IDCANCEL), BM_CLICK, 0, 0) != FALSE;
                   }},
        ActionCase{"CloseBox",
                   [](CAppProcess& app) {
                       // The close box sends SC_CLOSE, which the default handling turns into
                       // WM_CLOSE; the next case posts WM_CLOSE directly and skips that step.
                       return ::PostMessageA(app.MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
                   }},
        ActionCase{"CloseMessage",
                   [](CAppProcess& app) {
                       return ::PostMessageA(app.MainWindow(), WM_CLOSE, 0, 0) != FALSE;
                   }},
        ActionCase{"AltF4", [](CAppProcess& app) { return AltF4(app); }},
        ActionCase{"EscOnOkButton",
                   [](CAppProcess& app) { return PressOn(app, app.MainControl(IDOK), VK_ESCAPE); }},
        ActionCase{"EscOnTabs",
                   [](CAppProcess& app) { return PressOn(app, app.Tab(), VK_ESCAPE); }},
        ActionCase{
            "EnterOnExitButton",
            [](CAppProcess& app) { return PressOn(app, app.MainControl(IDCANCEL), VK_RETURN); }},
        ActionCase{"EnterOnTabs",
                   [](CAppProcess& app) { return PressOn(app, app.Tab(), VK_RETURN); }},
        ActionCase{"TrayMenuExit", [](CAppProcess& app) { return ExitFromTrayMenu(app, false); }},
        ActionCase{"TrayMenuExitWhileHidden",
                   [](CAppProcess& app) { return ExitFromTrayMenu(app, true); }}),
    ActionName);

// nControl must be a control of ePage, because the test looks it up on that page.
struct PageKeyCase {
    const char* pszName;
    AppPage ePage;
    int nControl;
    WORD nKey;
};

void PrintTo(const PageKeyCase& key, std::ostream* pOut) {
    *pOut << key.pszName;
}

class PageKeyTest : public AppTest, public testing::WithParamInterface<PageKeyCase> {};

// Inside a page, Enter and Esc go to the page, whose own OK or Cancel ends it: the page hides,
// the program goes on, and the page comes back when its tab is selected again.
TEST_P(PageKeyTest, ReachesThePageAndNeverEndsTheProgram) {
    // Must stand before the delete, so that it remembers the user's own value; it puts it back
    // even when an ASSERT leaves the test early.
    CRunKeyGuard guard;
    DeleteAutostartValue();
    ASSERT_TRUE(Start());
    const AppPage ePage = GetParam().ePage;
    m_app.SelectTab(ePage);
    ASSERT_TRUE(::IsWindowVisible(m_app.Page(ePage)));
    ASSERT_TRUE(m_app.FocusControl(m_app.PageControl(ePage, GetParam().nControl)));

    PressKey(GetParam().nKey);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_FALSE(::IsWindowVisible(m_app.Page(ePage)));
    // The key must stop at the page: Enter on the main window's own OK button would have hidden
    // this window.
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
    EXPECT_TRUE(m_app.IsRunning());
    // With the value deleted at the start, finding one now means that the key stored it. The box
    // is checked as well, for the rest page's cases too.
    RegistryValue value;
    EXPECT_FALSE(ReadAutostartValue(value)) << "the key changed the autostart setting";
    EXPECT_EQ(BST_UNCHECKED,
              ::SendMessageA(m_app.PageControl(PAGE_BASIC, IDC_AUTOSTART), BM_GETCHECK, 0, 0));

    // Another tab comes first so that going back to ePage is a real change of selection.
    m_app.SelectTab(PAGE_ABOUT);
    m_app.SelectTab(ePage);
    EXPECT_TRUE(::IsWindowVisible(m_app.Page(ePage)));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyTest,
    testing::Values(PageKeyCase{"EscOnAutostartBox", PAGE_BASIC, IDC_AUTOSTART, VK_ESCAPE},
                    PageKeyCase{"EnterOnAutostartBox", PAGE_BASIC, IDC_AUTOSTART, VK_RETURN},
                    PageKeyCase{"EscOnRestMinutes", PAGE_REST, IDC_REST_MINUTES, VK_ESCAPE},
                    PageKeyCase{"EnterOnRestMinutes", PAGE_REST, IDC_REST_MINUTES, VK_RETURN},
                    PageKeyCase{"EnterOnCountdown", PAGE_REST, IDC_COUNTDOWN, VK_RETURN}),
    [](const testing::TestParamInfo<PageKeyCase>& info) { return info.param.pszName; });

TEST_F(AppTest, TabSelectionShowsItsPageAndNoneHidesAll) {
    ASSERT_TRUE(Start());
    // Item 0 is the page the program starts on, so it comes after the others, where showing it
    // takes a real change. Item -1 means no selection and must hide all three pages.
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

namespace {

// Covers the windows of all processes, so help opened in a separate viewer would be noticed too.
// The vector keeps the order of enumeration, so a mere reordering also counts as a difference.
std::vector<HWND> VisibleTopLevelWindows() {
    std::vector<HWND> vecWindows;
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) {
            if (::IsWindowVisible(hWnd))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
            // FALSE would end the enumeration at this window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&vecWindows));
    return vecWindows;
}

} // namespace

class HelpTest : public AppTest, public testing::WithParamInterface<ActionCase> {};

// The program has no help: asking for it shows nothing, anywhere, and changes nothing.
TEST_P(HelpTest, ShowsNothing) {
    ASSERT_TRUE(Start());
    const std::vector<HWND> vecBefore = VisibleTopLevelWindows();
    ASSERT_TRUE(GetParam().fnAct(m_app));
    ASSERT_TRUE(m_app.Flush());
    // Flush covers only the program's own messages, while a window may come later or from another
    // process. A passing run therefore waits out the whole 1000 ms.
    EXPECT_FALSE(WaitUntil([&] { return VisibleTopLevelWindows() != vecBefore; }, 1000))
        << "a window appeared or went away";
    EXPECT_TRUE(m_app.IsRunning());
    // A modal box would have disabled its owner.
    EXPECT_TRUE(::IsWindowEnabled(m_app.MainWindow()));
    EXPECT_EQ(PAGE_BASIC, m_app.SelectedTab());
    EXPECT_TRUE(::IsWindowVisible(m_app.Page(PAGE_BASIC)));
}

INSTANTIATE_TEST_SUITE_P(Requests, HelpTest,
                         testing::Values(ActionCase{"F1OnTheMainWindow",
                                                    [](CAppProcess& app) {
                                                        return PressOn(app, app.MainControl(IDOK),
                                                                       VK_F1);
                                                    }},
                                         ActionCase{"HelpCommand",
                                                    [](CAppProcess& app) {
                                                        // ID_HELP, the class library's help
                                                        // command.
                                                        app.PostCommand(app.MainWindow(), 0xE146);
                                                        return true;
                                                    }}),
                         ActionName);

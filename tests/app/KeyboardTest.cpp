// The main window from the keyboard, with keys pressed through the X server as a physical
// keyboard does: Enter hides it from every place, Esc ends the program from every place, Tab goes
// through every control and out of the page again, Ctrl+Tab and its kin go round the pages, and
// no key ever reaches a control that does not show. And the tray brings the window back in
// front, with the keyboard.
#include "CaseName.h"
#include "AppTest.h"
#include "Input.h"
#include "KeyProbe.h"
#include "RemoteMemory.h"
#include "RunKey.h"
#include "TrayMenu.h"
#include "WindowQuery.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The window that has the program's keyboard focus, or null.
HWND FocusOf(const CAppProcess& app) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(app.ThreadId(), &info) ? info.hwndFocus : nullptr;
}

// The focus is on a control of the main window or of one of its pages, and that control shows.
bool FocusOnVisibleControl(const CAppProcess& app) {
    const HWND hFocus = FocusOf(app);
    return hFocus && ::IsChild(app.MainWindow(), hFocus) && ::IsWindowVisible(hFocus) &&
           ::GetParent(hFocus) != nullptr && ClassNameOf(hFocus) != "#32770";
}

bool XKey(const std::string& strKey) { return XKeys(("key " + strKey).c_str()); }

// Presses a key through the X server and waits until the focus has left hFrom and the program has
// handled the key whole (a page change moves the focus more than once).
HWND FocusAfter(const CAppProcess& app, const std::string& strKey, HWND hFrom) {
    if (!XKey(strKey))
        return nullptr;
    PumpUntil([&] { return FocusOf(app) != hFrom; }, 3000);
    app.Flush();
    return FocusOf(app);
}

// Without a window manager the X server gives the keys to the window under the pointer: it
// rests on the main window's bottom left corner, away from every control.
void PointAtWindow(const CAppProcess& app) {
    RECT rc{};
    ::GetWindowRect(app.MainWindow(), &rc);
    ::SetCursorPos(rc.left + 4, rc.bottom - 4);
}

// One press or release of the left button at a point of the screen.
void SendMouseButton(POINT pt, DWORD nButton) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((pt.x * 65536 + ::GetSystemMetrics(SM_CXSCREEN) - 1) /
                                    ::GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = static_cast<LONG>((pt.y * 65536 + ::GetSystemMetrics(SM_CYSCREEN) - 1) /
                                    ::GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | nButton;
    ::SendInput(1, &input, sizeof input);
}

// Clicks the heading of tab item nItem, as the user's mouse would, and returns once the program
// has handled the click whole: the selection changes inside the click's handling, before the
// page shows and the focus settles.
bool ClickTabHeading(const CAppProcess& app, int nItem) {
    CRemoteMemory memory(app.ProcessId(), sizeof(RECT));
    RECT rc{};
    if (!::SendMessageA(app.Tab(), TCM_GETITEMRECT, static_cast<WPARAM>(nItem),
                        reinterpret_cast<LPARAM>(memory.At())) ||
        !memory.Read(0, &rc, sizeof rc))
        return false;
    ::MapWindowPoints(app.Tab(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
    ClickAt(CenterOf(rc));
    PointAtWindow(app);
    return PumpUntil([&] { return app.SelectedTab() == nItem; }, 3000) && app.Flush();
}

// The main window in front, with the focus on the control where the program put it at start.
bool FrontAsStarted(CAppProcess& app) {
    PointAtWindow(app);
    return app.BringToFront() &&
           PumpUntil([&] { return FocusOf(app) == app.MainControl(IDOK); }, 2000);
}

// A place in the main window where the keyboard can be, reached by keys or a click from the
// start, where the focus is on 确定.
struct Place {
    const char* pszName;
    std::function<bool(CAppProcess&)> fnGo;
};

bool TabsTo(CAppProcess& app, int nTabs, HWND hExpected) {
    HWND hFocus = FocusOf(app);
    for (int n = 0; n < nTabs; ++n)
        hFocus = FocusAfter(app, "Tab", hFocus);
    return hFocus == hExpected;
}

const Place PLACES[] = {
    {"OkButton", [](CAppProcess&) { return true; }},
    {"ExitButton", [](CAppProcess& app) { return TabsTo(app, 1, app.MainControl(IDCANCEL)); }},
    {"Tabs", [](CAppProcess& app) { return TabsTo(app, 2, app.Tab()); }},
    {"AutostartBox",
     [](CAppProcess& app) { return TabsTo(app, 3, app.PageControl(PAGE_BASIC, IDC_AUTOSTART)); }},
    {"WorkTimeOnRestPage",
     [](CAppProcess& app) {
         return FocusAfter(app, "ctrl+Tab", FocusOf(app)) ==
                app.PageControl(PAGE_REST, IDC_WORK_TIME);
     }},
    {"TabsOnAboutPage",
     [](CAppProcess& app) {
         return FocusAfter(app, "ctrl+Prior", FocusOf(app)) == app.Tab() &&
                app.SelectedTab() == PAGE_ABOUT;
     }},
    {"AfterATabClick",
     [](CAppProcess& app) { return ClickTabHeading(app, PAGE_REST) && FocusOf(app) == app.Tab(); }},
    {"CountdownAfterATabClick",
     [](CAppProcess& app) {
         // A click on the page's control after the click on its tab heading.
         if (!ClickTabHeading(app, PAGE_REST))
             return false;
         RECT rc{};
         ::GetWindowRect(app.PageControl(PAGE_REST, IDC_COUNTDOWN), &rc);
         ClickAt(CenterOf(rc));
         PointAtWindow(app);
         return PumpUntil([&] { return FocusOf(app) == app.PageControl(PAGE_REST, IDC_COUNTDOWN); },
                          3000);
     }},
    {"ExitButtonPressedAndLeft",
     [](CAppProcess& app) {
         // Pressed with the mouse, which then leaves it before the button goes up: no click,
         // and the button keeps the focus.
         RECT rc{};
         ::GetWindowRect(app.MainControl(IDCANCEL), &rc);
         const POINT pt = CenterOf(rc);
         ::SetCursorPos(pt.x, pt.y);
         SendMouseButton(pt, MOUSEEVENTF_LEFTDOWN);
         PointAtWindow(app);
         RECT rcMain{};
         ::GetWindowRect(app.MainWindow(), &rcMain);
         SendMouseButton({rcMain.left + 4, rcMain.bottom - 4}, MOUSEEVENTF_LEFTUP);
         return PumpUntil([&] { return FocusOf(app) == app.MainControl(IDCANCEL); }, 3000) &&
                app.IsRunning();
     }},
};

enum PlaceIndex {
    ON_OK,
    ON_EXIT,
    ON_TABS,
    ON_AUTOSTART,
    ON_WORK_TIME,
    ON_ABOUT_TABS,
    AFTER_TAB_CLICK,
    ON_CLICKED_COUNTDOWN,
    ON_PRESSED_EXIT
};

struct KeyRoute {
    const char* pszName;
    PlaceIndex ePlace;
    const char* pszKey; // xdotool's
    bool bEnds;         // else the window hides and the program goes on
};

// clang-format off
const KeyRoute KEY_ROUTES[] = {
    {"EnterOnOkButton",              ON_OK,                "Return", false},
    {"EnterOnExitButton",            ON_EXIT,              "Return", false},
    {"EnterOnTabs",                  ON_TABS,              "Return", false},
    {"EnterOnAutostartBox",          ON_AUTOSTART,         "Return", false},
    {"EnterOnWorkTime",              ON_WORK_TIME,         "Return", false},
    {"EnterOnTabsOfAboutPage",       ON_ABOUT_TABS,        "Return", false},
    {"EnterAfterATabClick",          AFTER_TAB_CLICK,      "Return", false},
    {"EnterOnClickedCountdown",      ON_CLICKED_COUNTDOWN, "Return", false},
    {"EnterOnPressedExitButton",     ON_PRESSED_EXIT,      "Return", false},
    {"EscOnOkButton",                ON_OK,                "Escape", true},
    {"EscOnExitButton",              ON_EXIT,              "Escape", true},
    {"EscOnTabs",                    ON_TABS,              "Escape", true},
    {"EscOnAutostartBox",            ON_AUTOSTART,         "Escape", true},
    {"EscOnWorkTime",                ON_WORK_TIME,         "Escape", true},
    {"EscOnTabsOfAboutPage",         ON_ABOUT_TABS,        "Escape", true},
    {"EscAfterATabClick",            AFTER_TAB_CLICK,      "Escape", true},
    {"EscOnClickedCountdown",        ON_CLICKED_COUNTDOWN, "Escape", true},
    // The buttons' mnemonics, from inside a page.
    {"AltOOnAutostartBox",           ON_AUTOSTART,         "alt+o",  false},
    {"AltCOnWorkTime",               ON_WORK_TIME,         "alt+c",  true},
};
// clang-format on

} // namespace

class KeyRouteTest : public AppTest, public testing::WithParamInterface<KeyRoute> {};

// Enter and 确定's mnemonic hide the window and the program goes on; Esc and 退出程序's mnemonic
// end it; wherever the keyboard is. Nothing else changes on the way: the page shown stays, and
// the autostart setting is not touched.
TEST_P(KeyRouteTest, HidesOrEnds) {
    CRunKeyGuard guard;
    DeleteAutostartValue();
    const KeyRoute& route = GetParam();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(FrontAsStarted(m_app)) << "the focus is not on 确定 at the start";
    ASSERT_TRUE(PLACES[route.ePlace].fnGo(m_app))
        << "could not get to " << PLACES[route.ePlace].pszName;
    const int nPage = m_app.SelectedTab();
    ASSERT_TRUE(XKey(route.pszKey)) << "xdotool could not be run";

    if (route.bEnds) {
        EXPECT_TRUE(m_app.WaitForExit()) << "the program still runs";
    } else {
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(m_app.MainWindow()); }))
            << "the window still shows";
        ASSERT_TRUE(m_app.Flush());
        EXPECT_TRUE(m_app.IsRunning());
        EXPECT_EQ(nPage, m_app.SelectedTab());
        // The page keeps its own visibility while the window is hidden.
        EXPECT_NE(0, ::GetWindowLongW(m_app.Page(static_cast<AppPage>(nPage)), GWL_STYLE) &
                         WS_VISIBLE);
    }
    RegistryValue value;
    EXPECT_FALSE(ReadAutostartValue(value)) << "the key changed the autostart setting";
}

INSTANTIATE_TEST_SUITE_P(Places, KeyRouteTest, testing::ValuesIn(KEY_ROUTES), CaseName());

namespace {

struct TabCycle {
    const char* pszName;
    AppPage ePage;
    std::vector<int> vecIds; // the page's controls Tab stops at, in order
};

} // namespace

class TabCycleTest : public AppTest, public testing::WithParamInterface<TabCycle> {};

// Tab goes from 确定 through 退出程序, the tab control and every control of the page shown that
// can take the keyboard, and back to 确定; Shift+Tab goes the same way back. 确定 stays drawn as
// the default button all the way, 退出程序 never is.
TEST_P(TabCycleTest, TabReachesEveryControlAndLeavesThePage) {
    const TabCycle& cycle = GetParam();
    ASSERT_TRUE(Start());
    m_app.SelectTab(cycle.ePage);
    ASSERT_TRUE(FrontAsStarted(m_app));
    std::vector<HWND> vecOrder = {m_app.MainControl(IDOK), m_app.MainControl(IDCANCEL),
                                  m_app.Tab()};
    for (int nId : cycle.vecIds)
        vecOrder.push_back(m_app.PageControl(cycle.ePage, nId));
    vecOrder.push_back(m_app.MainControl(IDOK));

    const auto isDefault = [](HWND hButton) {
        return (::GetWindowLongW(hButton, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
    };
    EXPECT_TRUE(isDefault(m_app.MainControl(IDOK))) << "at the start";
    EXPECT_FALSE(isDefault(m_app.MainControl(IDCANCEL))) << "at the start";
    EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), ::SendMessageA(m_app.MainWindow(), DM_GETDEFID, 0, 0));
    for (size_t n = 1; n < vecOrder.size(); ++n) {
        SCOPED_TRACE("Tab " + std::to_string(n));
        ASSERT_EQ(vecOrder[n], FocusAfter(m_app, "Tab", vecOrder[n - 1]))
            << ClassNameOf(FocusOf(m_app)) << " has the focus";
        ASSERT_TRUE(m_app.Flush());
        EXPECT_TRUE(isDefault(m_app.MainControl(IDOK)));
        EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID),
                  ::SendMessageA(m_app.MainWindow(), DM_GETDEFID, 0, 0));
        EXPECT_FALSE(isDefault(m_app.MainControl(IDCANCEL)));
    }
    for (size_t n = vecOrder.size() - 1; n > 0; --n) {
        SCOPED_TRACE("Shift+Tab " + std::to_string(vecOrder.size() - n));
        ASSERT_EQ(vecOrder[n - 1], FocusAfter(m_app, "shift+Tab", vecOrder[n]))
            << ClassNameOf(FocusOf(m_app)) << " has the focus";
    }
    EXPECT_EQ(static_cast<int>(cycle.ePage), m_app.SelectedTab());
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
}

INSTANTIATE_TEST_SUITE_P(Pages, TabCycleTest,
                         testing::Values(TabCycle{"Basic", PAGE_BASIC, {IDC_AUTOSTART}},
                                         TabCycle{"Rest",
                                                  PAGE_REST,
                                                  {IDC_WORK_TIME, IDC_REST_MINUTES, IDC_COUNTDOWN,
                                                   IDC_LOCK_FORCE}},
                                         TabCycle{"About", PAGE_ABOUT, {}}),
                         CaseName());

class AutostartByKeyTest : public AppTest {};

// A user without a mouse: Tab from the start to the autostart box, Space ticks it and the Run
// value is written; Space again clears it.
TEST_F(AutostartByKeyTest, TabToTheBoxAndSpaceTicksIt) {
    CRunKeyGuard guard;
    DeleteAutostartValue();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(FrontAsStarted(m_app));
    const HWND hBox = m_app.PageControl(PAGE_BASIC, IDC_AUTOSTART);
    ASSERT_TRUE(TabsTo(m_app, 3, hBox));
    RegistryValue value;
    ASSERT_TRUE(XKey("space"));
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessageA(hBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }))
        << "Space did not tick the box";
    ASSERT_TRUE(m_app.Flush());
    ASSERT_TRUE(ReadAutostartValue(value));
    EXPECT_LT(1u, value.strData.size());
    ASSERT_TRUE(XKey("space"));
    ASSERT_TRUE(
        PumpUntil([&] { return ::SendMessageA(hBox, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    ASSERT_TRUE(m_app.Flush());
    EXPECT_FALSE(ReadAutostartValue(value));
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
}

namespace {

struct PageKeys {
    const char* pszName;
    const char* pszKey;
    std::vector<int> vecPages; // selected after each press, from the basic page
};

} // namespace

class PageKeysTest : public AppTest, public testing::WithParamInterface<PageKeys> {};

// From a place inside the window (确定 at the start), each press shows the next page round or
// the one before, with the focus in the page shown or, on a page with nothing to stop at, on
// the tab control, where it then stays.
TEST_P(PageKeysTest, KeysGoRoundThePagesWithTheFocusOnAVisibleControl) {
    const PageKeys& keys = GetParam();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(FrontAsStarted(m_app));
    bool bOnTabs = false;
    for (size_t n = 0; n < keys.vecPages.size(); ++n) {
        SCOPED_TRACE("press " + std::to_string(n + 1));
        const AppPage ePage = static_cast<AppPage>(keys.vecPages[n]);
        const HWND hBefore = FocusOf(m_app);
        ASSERT_TRUE(XKey(keys.pszKey));
        ASSERT_TRUE(PumpUntil([&] { return m_app.SelectedTab() == ePage; }, 3000))
            << "page " << m_app.SelectedTab() << " is selected";
        // The focus may stay where it is, on the tab control.
        PumpUntil([&] { return FocusOf(m_app) != hBefore; }, bOnTabs ? 200 : 3000);
        ASSERT_TRUE(m_app.Flush());
        for (int nPage = PAGE_BASIC; nPage <= PAGE_ABOUT; ++nPage)
            EXPECT_EQ(nPage == ePage,
                      ::IsWindowVisible(m_app.Page(static_cast<AppPage>(nPage))) != FALSE);
        EXPECT_TRUE(FocusOnVisibleControl(m_app))
            << ClassNameOf(FocusOf(m_app)) << " has the focus";
        const HWND hFocus = FocusOf(m_app);
        EXPECT_TRUE(hFocus == m_app.Tab() || ::GetParent(hFocus) == m_app.Page(ePage))
            << "the focus is neither in the page shown nor on the tab control";
        if (bOnTabs) {
            EXPECT_EQ(m_app.Tab(), hFocus) << "the focus left the tab control";
        }
        EXPECT_EQ(BS_DEFPUSHBUTTON, ::GetWindowLongW(m_app.MainControl(IDOK), GWL_STYLE) & 0xF)
            << "确定 is not drawn as the default";
        bOnTabs = hFocus == m_app.Tab();
    }
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
    EXPECT_TRUE(m_app.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeysTest,
    testing::Values(
        PageKeys{"CtrlTab", "ctrl+Tab", {PAGE_REST, PAGE_ABOUT, PAGE_BASIC, PAGE_REST}},
        PageKeys{"CtrlShiftTab", "ctrl+shift+Tab", {PAGE_ABOUT, PAGE_REST, PAGE_BASIC, PAGE_ABOUT}},
        PageKeys{"CtrlPageDown", "ctrl+Next", {PAGE_REST, PAGE_ABOUT, PAGE_BASIC}},
        PageKeys{"CtrlPageUp", "ctrl+Prior", {PAGE_ABOUT, PAGE_REST, PAGE_BASIC}}),
    CaseName());

class ArrowTabsTest : public AppTest {};

// On the tab control the arrow keys change the page and the focus stays there. (Under Wine a tab
// control takes no click on its headings after a Left arrow until a Right arrow: Left comes
// last.)
TEST_F(ArrowTabsTest, ArrowsOnTheTabControlChangeThePage) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(FrontAsStarted(m_app));
    ASSERT_TRUE(TabsTo(m_app, 2, m_app.Tab()));
    const struct {
        const char* pszKey;
        AppPage ePage;
    } STEPS[] = {{"Right", PAGE_REST}, {"Right", PAGE_ABOUT}, {"Left", PAGE_REST}};
    for (const auto& step : STEPS) {
        SCOPED_TRACE(step.pszKey);
        ASSERT_TRUE(XKey(step.pszKey));
        ASSERT_TRUE(PumpUntil([&] { return m_app.SelectedTab() == step.ePage; }, 3000));
        ASSERT_TRUE(m_app.Flush());
        EXPECT_TRUE(::IsWindowVisible(m_app.Page(step.ePage)));
        EXPECT_EQ(m_app.Tab(), FocusOf(m_app));
    }
}

namespace {

struct HiddenFocusCase {
    const char* pszName;
    bool bHideFirst; // 确定 first: the window comes back from the tray
};

} // namespace

class HiddenFocusTest : public AppTest, public testing::WithParamInterface<HiddenFocusCase> {};

// The tray's 关于 after a click on the autostart box: the box is on a page that no longer shows,
// and Space must not reach it (it would write or delete the Run value unseen). A page change by
// key behind Space shows when Space has been handled.
TEST_P(HiddenFocusTest, SpaceAfterTheTraysAboutLeavesTheAutostartBoxAlone) {
    CRunKeyGuard guard;
    DeleteAutostartValue();
    ASSERT_TRUE(Start());
    MenuPicture expected;
    ASSERT_TRUE(ShowExpectedTrayMenu(expected));
    ASSERT_TRUE(m_app.BringToFront());
    const HWND hBox = m_app.PageControl(PAGE_BASIC, IDC_AUTOSTART);
    RECT rc{};
    ::GetWindowRect(hBox, &rc);
    ClickAt({rc.left + 6, (rc.top + rc.bottom) / 2});
    PointAtWindow(m_app);
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessageA(hBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_TRUE(m_app.Flush());
    RegistryValue before;
    ASSERT_TRUE(ReadAutostartValue(before));
    ASSERT_EQ(hBox, FocusOf(m_app));
    // Hidden while another window is active, as after the user went on elsewhere: hiding the
    // active window hands the foreground on at a moment of Wine's own choosing.
    CKeyProbe other;
    if (GetParam().bHideFirst) {
        ASSERT_TRUE(other.TakeFocus());
        ASSERT_TRUE(m_app.HideInactive());
    }

    ASSERT_NE(nullptr, OpenTrayMenu(m_app));
    ChooseMenuItem(expected, 1);
    PointAtWindow(m_app);
    ASSERT_TRUE(PumpUntil([&] { return m_app.SelectedTab() == PAGE_ABOUT; }, 3000));
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == m_app.MainWindow(); }, 3000));
    ASSERT_TRUE(m_app.Flush());
    EXPECT_TRUE(FocusOnVisibleControl(m_app)) << ClassNameOf(FocusOf(m_app)) << " has the focus";

    ASSERT_TRUE(XKeys("key space key ctrl+Tab"));
    ASSERT_TRUE(PumpUntil([&] { return m_app.SelectedTab() == PAGE_BASIC; }, 3000))
        << "no key reached the window; foreground " << ::GetForegroundWindow() << " "
        << ClassNameOf(::GetForegroundWindow()) << " main " << m_app.MainWindow() << " focus "
        << FocusOf(m_app) << " " << ClassNameOf(FocusOf(m_app));
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(hBox, BM_GETCHECK, 0, 0));
    RegistryValue after;
    EXPECT_TRUE(ReadAutostartValue(after)) << "Space reached the hidden box";
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
}

INSTANTIATE_TEST_SUITE_P(Window, HiddenFocusTest,
                         testing::Values(HiddenFocusCase{"Shown", false},
                                         HiddenFocusCase{"Hidden", true}),
                         CaseName());

namespace {

enum Away { AWAY_MINIMISED, AWAY_COVERED };

struct BackCase {
    const char* pszName;
    Away eAway;
    std::function<void(CAppProcess&)> fnAsk; // what the shell or the tray menu sends
    AppPage ePage;                           // the page shown afterwards
};

// A window of the test's over the main window, in front.
class CCover {
public:
    explicit CCover(const RECT& rc)
        : m_hWnd(::CreateWindowExA(0, TestWindowClass("SomnavelTestCover", ::DefWindowProcA), "",
                                   WS_POPUP | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                                   rc.bottom - rc.top, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr)) {}
    ~CCover() { ::DestroyWindow(m_hWnd); }
    CCover(const CCover&) = delete;
    CCover& operator=(const CCover&) = delete;
    HWND Window() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

} // namespace

class BackInFrontTest : public AppTest, public testing::WithParamInterface<BackCase> {};

// A left click on the tray icon, 显示主窗口 and 关于 bring the window back as a second start
// does: a minimised one restored to its place, a covered one in front, with the focus on a
// control that shows, and keys work there.
TEST_P(BackInFrontTest, RestoredInFrontWithTheKeyboard) {
    const BackCase& back = GetParam();
    ASSERT_TRUE(Start());
    m_app.SelectTab(PAGE_REST);
    ASSERT_TRUE(FrontAsStarted(m_app));
    RECT rcBefore{};
    ::GetWindowRect(m_app.MainWindow(), &rcBefore);
    CCover cover(rcBefore);
    if (back.eAway == AWAY_MINIMISED) {
        ::PostMessageA(m_app.MainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(PumpUntil([&] { return ::IsIconic(m_app.MainWindow()) != FALSE; }));
    }
    ::SetForegroundWindow(cover.Window());
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == cover.Window(); }));
    ASSERT_EQ(cover.Window(), TopLevelAt(CenterOf(rcBefore)));

    back.fnAsk(m_app);
    EXPECT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == m_app.MainWindow(); }))
        << "the window is not in front";
    ASSERT_TRUE(m_app.Flush());
    EXPECT_FALSE(::IsIconic(m_app.MainWindow()));
    RECT rcAfter{};
    ::GetWindowRect(m_app.MainWindow(), &rcAfter);
    EXPECT_TRUE(::EqualRect(&rcBefore, &rcAfter)) << "the window is not back in its place";
    EXPECT_TRUE(PumpUntil([&] { return TopLevelAt(CenterOf(rcBefore)) == m_app.MainWindow(); }))
        << "the window is still covered";
    EXPECT_EQ(static_cast<int>(back.ePage), m_app.SelectedTab());
    EXPECT_TRUE(::IsWindowVisible(m_app.Page(back.ePage)));
    EXPECT_TRUE(FocusOnVisibleControl(m_app)) << ClassNameOf(FocusOf(m_app)) << " has the focus";
    ASSERT_TRUE(XKey("ctrl+Next"));
    EXPECT_TRUE(PumpUntil([&] { return m_app.SelectedTab() == (back.ePage + 1) % 3; }, 3000))
        << "keys do not reach the window";
}

INSTANTIATE_TEST_SUITE_P(
    Asks, BackInFrontTest,
    testing::Values(
        BackCase{"LeftClickMinimised", AWAY_MINIMISED,
                 [](CAppProcess& app) { app.PostTrayNotify(WM_LBUTTONDOWN); }, PAGE_REST},
        BackCase{"LeftClickCovered", AWAY_COVERED,
                 [](CAppProcess& app) { app.PostTrayNotify(WM_LBUTTONDOWN); }, PAGE_REST},
        BackCase{"ShowCommandMinimised", AWAY_MINIMISED,
                 [](CAppProcess& app) { app.PostCommand(app.MainWindow(), ID_TRAY_SHOW); },
                 PAGE_REST},
        BackCase{"AboutCommandMinimised", AWAY_MINIMISED,
                 [](CAppProcess& app) { app.PostCommand(app.MainWindow(), ID_TRAY_ABOUT); },
                 PAGE_ABOUT}),
    CaseName());

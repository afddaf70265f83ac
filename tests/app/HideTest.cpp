// What hides the main window, and what only seems to ask for something: the window hides and
// everything else goes on; a request for help shows nothing.
#include "AppTest.h"
#include "Input.h"
#include "UserActions.h"
#include "WindowQuery.h"
#include "resource.h"

#include <vector>

class HideTest : public AppTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(HideTest, HidesAndEverythingKeepsRunning) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetParam().fnAct(m_app));
    ASSERT_TRUE(m_app.Flush());
    EXPECT_FALSE(::IsWindowVisible(m_app.MainWindow()));
    ASSERT_TRUE(m_app.IsRunning());

    // Hooks, ticks, texts and the tray icon go on while the window is hidden.
    const size_t nBefore = m_observer.Count();
    SendMouseNudge();
    m_app.PostTicks(4);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ("00:59:57", m_app.CountdownText());
    EXPECT_EQ(HexBytes(TitleWith("00:59:57")), HexBytes(m_app.Caption()));
    ASSERT_FALSE(RecordsSince(nBefore).empty());
    EXPECT_EQ(HexBytes(TitleWith("00:59:57")), HexBytes(Records().back().strTip));
    EXPECT_EQ(m_nIconsBefore + 1, CountTrayIcons());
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

namespace {

std::vector<HWND> VisibleTopLevelWindows() {
    std::vector<HWND> vecWindows;
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) {
            if (::IsWindowVisible(hWnd))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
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
    EXPECT_FALSE(WaitUntil([&] { return VisibleTopLevelWindows() != vecBefore; }, 1000))
        << "a window appeared or went away";
    EXPECT_TRUE(m_app.IsRunning());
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

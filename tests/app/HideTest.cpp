// What hides the main window, and what only seems to ask for something: the window hides and
// everything else goes on; a request for help shows nothing.
#include "CaseName.h"
#include "AppTest.h"
#include "Input.h"
#include "UserActions.h"
#include "WindowQuery.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

class HideTest : public AppTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(HideTest, HidesAndEverythingKeepsRunning) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetParam().fnAct(m_app));
    // A key waits in the input queue behind every posted message, a flush marker included: the
    // test waits for the window to hide instead.
    EXPECT_TRUE(PumpUntil([this] { return !::IsWindowVisible(m_app.MainWindow()); }));
    ASSERT_TRUE(m_app.Flush());
    ASSERT_TRUE(m_app.IsRunning());

    // Hooks, ticks, texts and the tray icon go on while the window is hidden.
    const size_t nBefore = m_observer.Count();
    SendMouseNudge();
    m_app.PostTicks(4);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(L"00:59:57", m_app.CountdownText());
    EXPECT_EQ(TitleWith(L"00:59:57"), m_app.Caption());
    ASSERT_FALSE(RecordsSince(nBefore).empty());
    EXPECT_EQ(TitleWith(L"00:59:57"), Records().back().strTip);
    EXPECT_EQ(m_nIconsBefore + 1, CountTrayIcons());
    EXPECT_FALSE(::IsWindowVisible(m_app.MainWindow()));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, HideTest,
    testing::Values(
        ActionCase{"OkButton",
                   [](CAppProcess& app) {
                       ::PostMessageA(app.MainControl(IDOK), BM_CLICK, 0, 0);
                       return true;
                   }},
        ActionCase{"EnterOnOkButton",
                   [](CAppProcess& app) { return PressOn(app, app.MainControl(IDOK), VK_RETURN); }},
        // Enter never ends the program, not even on 退出程序.
        ActionCase{
            "EnterOnExitButton",
            [](CAppProcess& app) { return PressOn(app, app.MainControl(IDCANCEL), VK_RETURN); }},
        ActionCase{"EnterOnTabs",
                   [](CAppProcess& app) { return PressOn(app, app.Tab(), VK_RETURN); }}),
    CaseName());

namespace {

// Visible top-level windows outside the shell's process. The shell's own windows (tray icons
// of other programs coming and going, its tooltips under a resting pointer) live on their own
// time and say nothing about what the program did.
std::vector<HWND> VisibleWindowsOutsideShell() {
    struct Scan {
        std::vector<DWORD> vecShellProcesses;
        std::vector<HWND> vecWindows;
    } scan;
    // The tray observer's window has the shell's class too; this process is not the shell.
    for (HWND hTray = ::FindWindowExA(nullptr, nullptr, "Shell_TrayWnd", nullptr); hTray;
         hTray = ::FindWindowExA(nullptr, hTray, "Shell_TrayWnd", nullptr)) {
        DWORD nProcess = 0;
        ::GetWindowThreadProcessId(hTray, &nProcess);
        if (nProcess != ::GetCurrentProcessId())
            scan.vecShellProcesses.push_back(nProcess);
    }
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) {
            Scan& scan = *reinterpret_cast<Scan*>(lParam);
            DWORD nProcess = 0;
            ::GetWindowThreadProcessId(hWnd, &nProcess);
            const bool bShell =
                std::find(scan.vecShellProcesses.begin(), scan.vecShellProcesses.end(), nProcess) !=
                scan.vecShellProcesses.end();
            if (::IsWindowVisible(hWnd) && !bShell)
                scan.vecWindows.push_back(hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&scan));
    std::sort(scan.vecWindows.begin(), scan.vecWindows.end());
    return scan.vecWindows;
}

// "class \"title\" (process N)" of each window in vecNow and not in vecBefore (both sorted).
std::string DescribeNew(const std::vector<HWND>& vecBefore, const std::vector<HWND>& vecNow) {
    std::vector<HWND> vecNew;
    std::set_difference(vecNow.begin(), vecNow.end(), vecBefore.begin(), vecBefore.end(),
                        std::back_inserter(vecNew));
    std::string strText;
    for (const HWND hWnd : vecNew) {
        DWORD nProcess = 0;
        ::GetWindowThreadProcessId(hWnd, &nProcess);
        strText += ClassNameOf(hWnd) + " \"" + WindowBytesOf(hWnd) + "\" (process " +
                   std::to_string(nProcess) + ") ";
    }
    return strText;
}

} // namespace

class HelpTest : public AppTest, public testing::WithParamInterface<ActionCase> {};

// The program has no help: asking for it shows nothing, anywhere, and changes nothing.
TEST_P(HelpTest, ShowsNothing) {
    ASSERT_TRUE(Start());
    const std::vector<HWND> vecBefore = VisibleWindowsOutsideShell();
    ASSERT_TRUE(GetParam().fnAct(m_app));
    ASSERT_TRUE(m_app.Flush());
    const auto fnAppeared = [&] {
        const std::vector<HWND> vecNow = VisibleWindowsOutsideShell();
        return !std::includes(vecBefore.begin(), vecBefore.end(), vecNow.begin(), vecNow.end());
    };
    EXPECT_FALSE(PumpUntil(fnAppeared, 1000))
        << "a window appeared: " << DescribeNew(vecBefore, VisibleWindowsOutsideShell());
    EXPECT_TRUE(m_app.IsRunning());
    EXPECT_TRUE(::IsWindowEnabled(m_app.MainWindow()));
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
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
                                                        app.PostCommand(app.MainWindow(), ID_HELP);
                                                        return true;
                                                    }}),
                         CaseName());

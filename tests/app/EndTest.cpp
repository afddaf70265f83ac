// Every way out of the program, and what it leaves behind: nothing.
#include "CaseName.h"
#include "AppTest.h"
#include "Input.h"
#include "KeyProbe.h"
#include "UserActions.h"
#include "WindowQuery.h"

class EndTest : public AppTest, public testing::WithParamInterface<ActionCase> {};

// Every way out ends the process through the window's destruction, which removes the tray icon
// (an explicit NIM_DELETE: Wine's shell keeps icons of ended programs) and the hooks.
TEST_P(EndTest, EndsTheProgramAndRemovesIconAndHooks) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_nIconsBefore + 1, CountTrayIcons());
    ASSERT_TRUE(GetParam().fnAct(m_app));
    ASSERT_TRUE(m_app.WaitForExit()) << "the program still runs";

    const std::vector<TrayRecord> vecRecords = Records();
    ASSERT_FALSE(vecRecords.empty());
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), vecRecords.back().nMessage);
    EXPECT_EQ(TRAY_ICON_ID, vecRecords.back().nId);
    EXPECT_TRUE(PumpUntil([this] { return CountTrayIcons() == m_nIconsBefore; }));
    CKeyProbe probe;
    ASSERT_TRUE(probe.TakeFocus());
    EXPECT_TRUE(probe.KeyArrives('A')) << "keys do not reach other windows any more";
}

INSTANTIATE_TEST_SUITE_P(
    Actions, EndTest,
    testing::Values(
        ActionCase{"ExitButton",
                   [](CAppProcess& app) {
                       return ::PostMessageA(app.MainControl(IDCANCEL), BM_CLICK, 0, 0) != FALSE;
                   }},
        ActionCase{"CloseBox",
                   [](CAppProcess& app) {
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
        ActionCase{"EscOnAPage",
                   [](CAppProcess& app) {
                       return PressOn(app, app.PageControl(PAGE_BASIC, IDC_AUTOSTART), VK_ESCAPE);
                   }},
        ActionCase{"TrayMenuExit", [](CAppProcess& app) { return ExitFromTrayMenu(app, false); }},
        ActionCase{"TrayMenuExitWhileHidden",
                   [](CAppProcess& app) { return ExitFromTrayMenu(app, true); }}),
    CaseName());

// Every text the user sees in the main window, its pages and the tray, read back as UTF-16 and
// held against the program's own texts. The test command runs this group under the code pages
// of Chinese (936), English (1252), Japanese (932) and Traditional Chinese (950) systems: the
// texts must be the same on each.
#include "AppTest.h"
#include "Input.h"
#include "RemoteMemory.h"
#include "TrayMenu.h"
#include "WindowQuery.h"

#include <commctrl.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace {

// The texts that a window's children show, in their order, each as WM_GETTEXT gives it. An
// up-down control and an icon keep a text that nobody sees.
std::vector<std::wstring> ChildTexts(HWND hParent) {
    std::vector<std::wstring> vecTexts;
    for (HWND hChild = ::GetWindow(hParent, GW_CHILD); hChild;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        const bool bIcon = ClassNameOf(hChild) == "Static" &&
                           (::GetWindowLongPtrW(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        if (!bIcon && ClassNameOf(hChild) != UPDOWN_CLASSA)
            vecTexts.push_back(ReadText(hChild));
    }
    return vecTexts;
}

} // namespace

class UserTextsTest : public AppTest {};

TEST_F(UserTextsTest, MainWindowPagesAndTrayReadTheSameOnEverySystem) {
    ASSERT_TRUE(Start());
    SendMouseNudge();
    m_app.PostTicks(3);
    ASSERT_TRUE(m_app.Flush());

    EXPECT_EQ(TitleWith(L"00:59:57"), m_app.Caption());
    EXPECT_EQ(TitleWith(L"00:59:57"), Records().back().strTip);
    EXPECT_EQ(L"确定(&O)", ReadText(m_app.MainControl(IDOK)));
    EXPECT_EQ(L"退出程序(&C)", ReadText(m_app.MainControl(IDCANCEL)));
    const wchar_t* const TABS[] = {L"基本设置", L"休息设置", L"关于软件"};
    for (int nItem = 0; nItem < 3; ++nItem)
        EXPECT_EQ(TABS[nItem], ReadTabItemText(m_app.ProcessId(), m_app.Tab(), nItem));

    EXPECT_EQ((std::vector<std::wstring>{L"随系统启动", L"启动时显示欢迎界面(未开发)",
                                         L"v0.3新功能：不动键盘不动鼠标不计时"}),
              ChildTexts(m_app.Page(PAGE_BASIC)));
    // The picker shows its value in the program's format.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"01小时00分", L"单位工作时间:", L"记时选项", L"任务选项", L"1", L"休息时间:",
                  L"(分钟)(开发中，暂时强制1分钟)", L"导计时:", L"00:59:57",
                  L"直接锁定(Windows自带锁定计算机功能，暂时无效)", L"休息时强制锁定计算机"}),
              ChildTexts(m_app.Page(PAGE_REST)));
    EXPECT_EQ((std::vector<std::wstring>{L"V0.3 Beta", L"2011-05-06", L"作者:佚名",
                                         L"2011-05-06 v0.3Beta\n2011-04-21 v0.2Beta\n"
                                         L"2009-09-30 v0.1Beta",
                                         L"somnavel.example"}),
              ChildTexts(m_app.Page(PAGE_ABOUT)));

    // The menu is compared with one the test makes from the same UTF-16 texts, pixel by pixel.
    MenuPicture expected;
    ASSERT_TRUE(ShowExpectedTrayMenu(expected));
    ASSERT_TRUE(m_app.HideByOk());
    const HWND hMenu = OpenTrayMenu(m_app);
    ASSERT_NE(nullptr, hMenu);
    EXPECT_TRUE(MenuLooksLike(hMenu, expected)) << "the menu's texts differ";
    ChooseMenuItem(expected, 0);
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(m_app.MainWindow()) != FALSE; }));
}

// The test command names the code page each run of this group is for: the run must really be
// under it (Wine takes it from the locale's name).
TEST(CodePageTextsTest, TheSystemHasTheCodePageTheRunIsFor) {
    const char* pszCodePage = std::getenv("SOMNAVEL_CODE_PAGE");
    if (!pszCodePage)
        GTEST_SKIP() << "no code page named";
    EXPECT_EQ(static_cast<UINT>(std::atoi(pszCodePage)), ::GetACP());
}

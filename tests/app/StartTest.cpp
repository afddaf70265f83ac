// What the program shows as soon as it has started.
#include "AppTest.h"
#include "ExeIcons.h"
#include "RemoteMemory.h"
#include "TrayObserver.h"
#include "WindowQuery.h"

#include <commctrl.h>

namespace {

// A page's place in the main window's client area.
RECT ClientRectOf(HWND hPage, HWND hMain) {
    RECT rc{};
    ::GetWindowRect(hPage, &rc);
    ::MapWindowPoints(nullptr, hMain, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

} // namespace

class StartTest : public AppTest {};

TEST_F(StartTest, StartShowsTheTitleAloneAndAnEmptyCountdown) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(1u, Records().size()) << "the first tick came before the test could look";

    const std::wstring strCaption = m_app.Caption();
    EXPECT_EQ(TITLE, strCaption);
    EXPECT_NE(TEMPLATE_CAPTION, strCaption);
    EXPECT_EQ(L"", m_app.CountdownText());
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
    EXPECT_TRUE(::IsWindowEnabled(m_app.MainWindow()));
}

TEST_F(StartTest, StartShowsTheBasicPageOverTheTabs) {
    ASSERT_TRUE(Start());
    const HWND hTab = m_app.Tab();
    ASSERT_EQ(3, ::SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0));
    const wchar_t* const TAB_TEXTS[] = {L"基本设置", L"休息设置", L"关于软件"};
    for (int nItem = 0; nItem < 3; ++nItem)
        EXPECT_EQ(TAB_TEXTS[nItem], ReadTabItemText(m_app.ProcessId(), hTab, nItem))
            << "tab item " << nItem;
    EXPECT_EQ(0, ::SendMessageA(hTab, TCM_GETCURSEL, 0, 0));

    ASSERT_TRUE(m_app.Page(PAGE_BASIC) && m_app.Page(PAGE_REST) && m_app.Page(PAGE_ABOUT));
    EXPECT_TRUE(::IsWindowVisible(m_app.Page(PAGE_BASIC)));
    EXPECT_FALSE(::IsWindowVisible(m_app.Page(PAGE_REST)));
    EXPECT_FALSE(::IsWindowVisible(m_app.Page(PAGE_ABOUT)));
    for (AppPage ePage : {PAGE_BASIC, PAGE_REST, PAGE_ABOUT}) {
        const RECT rc = ClientRectOf(m_app.Page(ePage), m_app.MainWindow());
        EXPECT_EQ(15, rc.left) << "page " << ePage;
        EXPECT_EQ(35, rc.top) << "page " << ePage;
        EXPECT_EQ(450, rc.right - rc.left) << "page " << ePage;
        EXPECT_EQ(220, rc.bottom - rc.top) << "page " << ePage;
    }
}

TEST_F(StartTest, StartAddsTheTrayIconWithTheTitleAsTooltip) {
    ASSERT_TRUE(Start());
    const TrayRecord add = Records().front();
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), add.nMessage);
    EXPECT_EQ(TRAY_ICON_ID, add.nId);
    EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), add.nFlags);
    EXPECT_EQ(WM_TRAYNOTIFY, add.nCallbackMessage);
    EXPECT_EQ(TITLE, add.strTip);
    ASSERT_LE(0, add.nIcon) << "the icon is added without an image";
    const std::string strProgramIcon = ExeIconImage(IDR_MAINFRAME);
    ASSERT_FALSE(strProgramIcon.empty());
    EXPECT_TRUE(m_observer.Image(add.nIcon) == strProgramIcon) << "not the program icon";
    EXPECT_EQ(m_nIconsBefore + 1, CountTrayIcons());
}

// Nothing the layer makes outlives its owner: dialog windows, loaded menus, and the subclassing
// of bound controls.
#include "CaseName.h"
#include "ClassLibTestIds.h"

#include "ClassLib.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(LifetimeTest, CreatedDialogGoesWithItsObject) {
    // The handle is kept outside the scope because the object can't be asked for it once it is
    // gone.
    HWND hWnd = nullptr;
    {
        CDialog dlg;
        ASSERT_TRUE(dlg.Create(IDD_T_BASIC));
        hWnd = dlg.m_hWnd;
        ASSERT_TRUE(::IsWindow(hWnd));
        EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &dlg);
    }
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST(LifetimeTest, PageGoesWithItsObjectWhileItsParentStays) {
    CDialog parent;
    ASSERT_TRUE(parent.Create(IDD_T_PARENT));
    HWND hPage = nullptr;
    {
        CDialog page;
        ASSERT_TRUE(page.Create(IDD_T_PAGE, &parent));
        hPage = page.m_hWnd;
        ASSERT_EQ(::GetParent(hPage), parent.m_hWnd);
    }
    EXPECT_FALSE(::IsWindow(hPage));
    EXPECT_TRUE(::IsWindow(parent.m_hWnd));
}

TEST(LifetimeTest, PageObjectOutlivingItsParentIsLeftDetached) {
    // Declared outside the inner block so that the parent goes first. Destroying a window destroys
    // its children too, so the page loses its window while its object lives on.
    CDialog page;
    HWND hPage = nullptr;
    {
        CDialog parent;
        ASSERT_TRUE(parent.Create(IDD_T_PARENT));
        ASSERT_TRUE(page.Create(IDD_T_PAGE, &parent));
        hPage = page.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hPage));
    // The handle must be cleared, or the object would go on naming a window that no longer exists.
    EXPECT_EQ(page.m_hWnd, nullptr);
}

TEST(LifetimeTest, LoadedMenuAndItsPopupGoWithTheWrapper) {
    HMENU hMenu = nullptr, hPopup = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_T_MENU));
        hMenu = menu.m_hMenu;
        CMenu* pPopup = menu.GetSubMenu(0);
        ASSERT_NE(pPopup, nullptr);
        hPopup = pPopup->m_hMenu;
        // Positions count from 0, so this is the popup's second entry. It shows that hPopup is the
        // menu from the resource before its end is tested.
        EXPECT_EQ(::GetMenuItemID(hPopup, 1), static_cast<UINT>(ID_T_MENU_SECOND));
        ASSERT_TRUE(::IsMenu(hMenu));
    }
    EXPECT_FALSE(::IsMenu(hMenu));
    // Destroying a menu destroys its submenus with it, so the popup needs no release of its own.
    EXPECT_FALSE(::IsMenu(hPopup));
}

TEST(LifetimeTest, LoadingAgainReleasesTheFirstMenu) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_T_MENU));
    HMENU hFirst = menu.m_hMenu;
    ASSERT_TRUE(menu.LoadMenu(IDR_T_MENU));
    // A different handle shows that the second call really loaded a new menu instead of keeping
    // the first.
    EXPECT_NE(menu.m_hMenu, hFirst);
    EXPECT_FALSE(::IsMenu(hFirst));
    EXPECT_TRUE(menu.DestroyMenu());
}

// ---------------------------------------------------------------------------------------------

enum BindWay { BIND_SUBCLASS_DLG_ITEM, BIND_SUBCLASS_WINDOW, BIND_DDX_CONTROL };

struct UnbindCase {
    const char* pszName;
    int nControlId;
    BindWay eWay;
};

// Binds the wrapper in the way the case asks for. Results of the calls are dropped here; the
// caller finds a failed binding by comparing the wrapper's m_hWnd with the control.
void Bind(CWnd& wrapper, CDialog& dlg, const UnbindCase& c) {
    switch (c.eWay) {
    case BIND_SUBCLASS_DLG_ITEM:
        wrapper.SubclassDlgItem(static_cast<UINT>(c.nControlId), &dlg);
        break;
    case BIND_SUBCLASS_WINDOW:
        wrapper.SubclassWindow(::GetDlgItem(dlg.m_hWnd, c.nControlId));
        break;
    case BIND_DDX_CONTROL: {
        CDataExchange dx(&dlg, FALSE);
        DDX_Control(&dx, c.nControlId, wrapper);
        break;
    }
    }
}

class UnbindTest : public testing::TestWithParam<UnbindCase> {};

TEST_P(UnbindTest, WrapperGoneWhileTheDialogLivesRestoresTheControl) {
    const UnbindCase& c = GetParam();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_EXCHANGE));
    HWND hCtl = ::GetDlgItem(dlg.m_hWnd, c.nControlId);
    ASSERT_NE(hCtl, nullptr);
    // Both the saved value and the later ones are read with the W function: the A and W variants
    // may report different values for the same procedure, which would spoil the comparison.
    const LONG_PTR pfnOriginal = ::GetWindowLongPtrW(hCtl, GWLP_WNDPROC);
    {
        // The wrapper dies at the end of this block while dlg and its control live on, so it has
        // to undo its own subclassing.
        auto pWrapper = std::make_unique<CWnd>();
        Bind(*pWrapper, dlg, c);
        ASSERT_EQ(pWrapper->m_hWnd, hCtl);
        EXPECT_EQ(CWnd::FromHandlePermanent(hCtl), pWrapper.get());
        EXPECT_NE(::GetWindowLongPtrW(hCtl, GWLP_WNDPROC), pfnOriginal);
    }
    EXPECT_EQ(::GetWindowLongPtrW(hCtl, GWLP_WNDPROC), pfnOriginal);
    // An entry left in the map would lead later lookups to a deleted wrapper.
    EXPECT_EQ(CWnd::FromHandlePermanent(hCtl), nullptr);
    // The control still works on its own.
    ::SetWindowTextA(hCtl, "42");
    EXPECT_TRUE(::IsWindow(hCtl));
}

// The ids are looked up in IDD_T_EXCHANGE, so a control added here must exist in that template or
// the test stops at its null check.
const UnbindCase g_unbindCases[] = {
    {"EditBySubclassDlgItem", IDC_T_NUMBER, BIND_SUBCLASS_DLG_ITEM},
    {"EditByDdxControl", IDC_T_NUMBER, BIND_DDX_CONTROL},
    {"PickerBySubclassWindow", IDC_T_PICKER, BIND_SUBCLASS_WINDOW},
    {"PickerByDdxControl", IDC_T_PICKER, BIND_DDX_CONTROL},
    {"TabByDdxControl", IDC_T_TAB, BIND_DDX_CONTROL},
    {"ButtonBySubclassDlgItem", IDOK, BIND_SUBCLASS_DLG_ITEM},
};

INSTANTIATE_TEST_SUITE_P(Bindings, UnbindTest, testing::ValuesIn(g_unbindCases), CaseName());

TEST(LifetimeTest, WrapperOutlivingItsDialogIsLeftDetached) {
    // The reverse of UnbindTest: the wrapper is declared first, so the control's window is
    // destroyed under it.
    CButton btn;
    HWND hBtn = nullptr;
    {
        CDialog dlg;
        ASSERT_TRUE(dlg.Create(IDD_T_BASIC));
        ASSERT_TRUE(btn.SubclassDlgItem(IDOK, &dlg));
        hBtn = btn.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hBtn));
    EXPECT_EQ(btn.m_hWnd, nullptr);
}

} // namespace

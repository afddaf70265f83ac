#include "Menu.h"

#include "WinApp.h"
#include "Wnd.h"

BOOL CMenu::LoadMenu(UINT nIDResource) {
    DestroyMenu();
    m_hMenu = ::LoadMenuW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nIDResource));
    m_bOwned = m_hMenu != nullptr;
    return m_bOwned;
}

BOOL CMenu::DestroyMenu() {
    m_pSubMenu.reset();
    BOOL bOk = FALSE;
    if (m_hMenu && m_bOwned)
        bOk = ::DestroyMenu(m_hMenu); // pop-ups go with their menu
    m_hMenu = nullptr;
    m_bOwned = false;
    return bOk;
}

CMenu* CMenu::GetSubMenu(int nPos) {
    HMENU hSub = ::GetSubMenu(m_hMenu, nPos);
    if (!hSub)
        return nullptr;
    if (!m_pSubMenu)
        m_pSubMenu = std::make_unique<CMenu>();
    m_pSubMenu->m_hMenu = hSub;
    return m_pSubMenu.get();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}

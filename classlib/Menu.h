// CMenu: a menu handle, destroyed with the wrapper when the wrapper loaded it.
#pragma once

#include <windows.h>

#include <memory>

class CWnd;

class CMenu {
public:
    CMenu() = default;
    ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();
    // The pop-up at a position; a borrowed wrapper, one for all calls: each call points it at
    // the pop-up asked for, so it is valid until the next call, and while this menu lives.
    CMenu* GetSubMenu(int nPos);
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    HMENU m_hMenu = nullptr;

private:
    bool m_bOwned = false;
    std::unique_ptr<CMenu> m_pSubMenu; // borrowed: never destroys its handle
};

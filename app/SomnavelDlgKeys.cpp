// The main window from the keyboard: what Enter does, how the keys move between the pages, and
// where the focus goes when a page changes or the window comes back.
#include "SomnavelDlg.h"

namespace {

constexpr int PAGE_COUNT = 3;

void AddStyle(HWND hWnd, int nIndex, LONG_PTR nStyle) {
    ::SetWindowLongPtrW(hWnd, nIndex, ::GetWindowLongPtrW(hWnd, nIndex) | nStyle);
}

bool IsDown(int nVirtualKey) { return ::GetKeyState(nVirtualKey) < 0; }

// +1 for the keys that go to the next page (Ctrl+Tab, Ctrl+PageDown), -1 for those that go to
// the one before (Ctrl+Shift+Tab, Ctrl+PageUp), 0 for any other key.
int PageStepOfKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !IsDown(VK_CONTROL) || IsDown(VK_MENU))
        return 0;
    switch (msg.wParam) {
    case VK_TAB:
        return IsDown(VK_SHIFT) ? -1 : 1;
    case VK_NEXT:
        return 1;
    case VK_PRIOR:
        return -1;
    default:
        return 0;
    }
}

// The page's first control that the Tab key stops at, or null.
HWND FirstTabStop(HWND hPage) {
    for (HWND hCtrl = ::GetWindow(hPage, GW_CHILD); hCtrl; hCtrl = ::GetWindow(hCtrl, GW_HWNDNEXT))
        if ((::GetWindowLongPtrW(hCtrl, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) ==
            (WS_TABSTOP | WS_VISIBLE))
            return hCtrl;
    return nullptr;
}

} // namespace

// The template (kept as it is) makes 退出程序 the default button, gives the tab control no tab
// stop and its pages are plain child dialogs: Enter would end the program, and no key would
// reach a page's controls, or leave them. At run time the tab control takes a tab stop, and
// each page becomes a control parent, so that this window's dialog manager tabs through the
// page shown as through its own controls and takes Enter, Esc and the mnemonics from inside it;
// 确定 becomes the default. (The lock option that the rest page checks has no tab stop in the
// template: checking a radio button gives it one.)
void CSomnavelDlg::PrepareKeyboard() {
    AddStyle(m_tabCtrl.m_hWnd, GWL_STYLE, WS_TABSTOP);
    for (CDialog* pPage :
         {static_cast<CDialog*>(&m_pageBasic), static_cast<CDialog*>(&m_pageRest), &m_pageAbout}) {
        AddStyle(pPage->m_hWnd, GWL_EXSTYLE, WS_EX_CONTROLPARENT);
    }
    MakeOkTheDefault();
}

// Straight to the dialog manager: DM_SETDEFID has the number of the tray's callback message
// (WM_USER + 1), which the message map gives to the tray's handler.
void CSomnavelDlg::MakeOkTheDefault() { DefWindowProc(DM_SETDEFID, IDOK, 0); }

// Enter hides the window wherever the focus is, on 退出程序 too: a user who presses Enter to
// close a settings window expects it hidden, not the program gone. The dialog manager gives a
// push button that takes the focus the default look, which would then say otherwise: after each
// key it took, 确定 is made the default again.
BOOL CSomnavelDlg::PreTranslateMessage(MSG* pMsg) {
    if (const int nStep = PageStepOfKey(*pMsg)) {
        SwitchPage(nStep);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
        return TRUE;
    }
    const BOOL bTaken = CDialog::PreTranslateMessage(pMsg);
    if (bTaken && pMsg->message == WM_KEYDOWN && m_hWnd)
        MakeOkTheDefault();
    return bTaken;
}

// Ctrl+Tab and its kin go round the pages, and take the focus into the page shown (or, when it
// has nothing to stop at, onto the tab control), unless it is on the tab control already.
void CSomnavelDlg::SwitchPage(int nStep) {
    const int nSel = m_tabCtrl.GetCurSel();
    m_tabCtrl.SetCurSel(nSel < 0 ? 0 : (nSel + nStep + PAGE_COUNT) % PAGE_COUNT);
    ShowSelectedPage();
    if (::GetFocus() != m_tabCtrl.m_hWnd)
        FocusPage();
}

CDialog* CSomnavelDlg::SelectedPage() {
    switch (m_tabCtrl.GetCurSel()) {
    case 0:
        return &m_pageBasic;
    case 1:
        return &m_pageRest;
    case 2:
        return &m_pageAbout;
    default:
        return nullptr;
    }
}

void CSomnavelDlg::FocusPage() {
    const CDialog* pPage = SelectedPage();
    HWND hCtrl = pPage ? FirstTabStop(pPage->m_hWnd) : nullptr;
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hCtrl ? hCtrl : m_tabCtrl.m_hWnd), TRUE);
}

// A hidden control keeps the focus the system gave it: keys would reach a page that is not
// shown, and Space would tick the autostart box unseen. The dialog also gives the focus back on
// activation to the control that had it, shown or not.
void CSomnavelDlg::KeepFocusVisible() {
    const HWND hFocus = ::GetFocus();
    if (hFocus && ::IsChild(m_hWnd, hFocus) && !::IsWindowVisible(hFocus))
        FocusPage();
}

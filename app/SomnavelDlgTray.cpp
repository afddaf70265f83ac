// The main window's notification-area icon: icon set, tray record, callback and menu.
#include "SomnavelDlg.h"

#include "CountdownText.h"
#include "resource.h"

void CSomnavelDlg::LoadTrayIcons() {
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    m_hIconNormal = ::LoadIconW(hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    for (int n = 0; n < 10; ++n)
        m_hIconDigit[n] = ::LoadIconW(hInstance, MAKEINTRESOURCEW(IDI_DIGIT_0 + n));
}

namespace {

// Copies a text into the tooltip field, cut between characters when it would not fit. The field
// holds 128 UTF-16 units; the text is cut to 128 GBK bytes with the NUL, in the bytes the program
// holds it in, as the core fits every text (it has no platform to count UTF-16 units with): the
// tooltip reads the same on every system, and fits, since no GBK character takes more than one
// UTF-16 unit.
void CopyTip(WCHAR (&szTip)[128], const std::string& strText) {
    AfxCopyWideField(szTip, 128, FitToField(strText, 128));
}

} // namespace

void CSomnavelDlg::AddTrayIcon() {
    CString strTitle;
    strTitle.LoadString(IDS_APP_TITLE);
    m_nid.hWnd = m_hWnd;
    m_nid.uID = TRAY_ICON_ID;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.uCallbackMessage = WM_TRAYNOTIFY;
    m_nid.hIcon = m_hIconNormal;
    // The platform's full record in this build: 976 bytes in a 64-bit one (a 32-bit build's
    // would be 956; 508 is the 32-bit ANSI record).
    m_nid.cbSize = sizeof(NOTIFYICONDATAW);
    CopyTip(m_nid.szTip, strTitle.Str());
    AddTrayRecord();
}

// Adds the icon as the record stands: its current image and tooltip.
void CSomnavelDlg::AddTrayRecord() { m_bTrayIconMissing = !::Shell_NotifyIconW(NIM_ADD, &m_nid); }

void CSomnavelDlg::ModifyTrayIcon() {
    m_bTrayIconMissing = !::Shell_NotifyIconW(NIM_MODIFY, &m_nid);
}

void CSomnavelDlg::SetTrayIcon(TrayIconKind eKind) {
    m_eTrayIcon = eKind;
    if (eKind == TRAY_ICON_NORMAL)
        m_nid.hIcon = m_hIconNormal;
    else if (eKind == TRAY_ICON_BLANK)
        m_nid.hIcon = m_hIconBlank;
    else
        m_nid.hIcon = m_hIconDigit[eKind - TRAY_ICON_DIGIT_0];
    ModifyTrayIcon();
}

void CSomnavelDlg::SetTrayTip(const std::string& strText) {
    CopyTip(m_nid.szTip, strText);
    ModifyTrayIcon();
}

void CSomnavelDlg::DeleteTrayIcon() { ::Shell_NotifyIconW(NIM_DELETE, &m_nid); }

LRESULT CSomnavelDlg::OnTrayNotify(WPARAM /*wParam*/, LPARAM lParam) {
    switch (lParam) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ShowAsAsked();
        break;
    case WM_RBUTTONDOWN:
        ShowTrayMenu();
        break;
    default:
        break;
    }
    return 1;
}

void CSomnavelDlg::ShowTrayMenu() {
    POINT pt;
    ::GetCursorPos(&pt);
    CMenu menu;
    if (!menu.LoadMenu(IDR_TRAY_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup)
        return;
    // A menu whose owner is not in the foreground stays open when the user clicks elsewhere, so
    // the owner goes there first. A menu so opened shows and at once disappears the next time
    // it opens, unless a message reaches its owner after it has closed: hence the harmless one
    // posted once it has returned (the remarks on TrackPopupMenu).
    const HWND hWndUser = ::GetForegroundWindow();
    ::SetForegroundWindow(m_hWnd);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
    PostMessage(WM_NULL);
    // A hidden main window left in the foreground would take the user's next keys (and an Esc
    // would end the program): give the foreground back. A chosen command that shows the window
    // comes after this and activates it.
    if (!IsWindowVisible() && ::GetForegroundWindow() == m_hWnd && hWndUser != m_hWnd &&
        ::IsWindow(hWndUser))
        ::SetForegroundWindow(hWndUser);
}

void CSomnavelDlg::OnTrayShow() { ShowAsAsked(); }

void CSomnavelDlg::OnTrayAbout() {
    ShowAsAsked();
    m_tabCtrl.SetCurSel(2);
    ShowSelectedPage();
}

// A restarted taskbar has forgotten the icon: add it again as it stands.
LRESULT CSomnavelDlg::OnTaskbarCreated(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (m_nid.hWnd)
        AddTrayRecord();
    return 0;
}

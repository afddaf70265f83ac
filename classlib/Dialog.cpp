#include "Dialog.h"

#include "CommonControls.h"
#include "WinApp.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// The dialog manager calls this for messages our window procedure passes on; all defaults.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

void RegisterCommonControls() {
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = AfxInitCommonControls(ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_DATE_CLASSES |
                                    ICC_STANDARD_CLASSES) != FALSE;
}

} // namespace

BOOL CDialog::CreateFromTemplate(UINT nIDTemplate, HWND hWndParent) {
    RegisterCommonControls();
    HWND hWnd;
    {
        CreationScope scope(this);
        // The W function keeps the template's UTF-16 texts as they are; the A one would narrow
        // them to the system's code page and back ("?????" on an English Windows).
        hWnd = ::CreateDialogParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nIDTemplate),
                                    hWndParent, AfxDlgProc, 0);
    }
    if (!hWnd)
        return FALSE;
    m_bCreatedHere = true;
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(nIDTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr);
}

INT_PTR CDialog::DoModal() {
    // Without a parent the application's main window owns the run.
    HWND hOwner = nullptr;
    if (m_pParentWnd) {
        hOwner = m_pParentWnd->m_hWnd;
    } else if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_pMainWnd && pApp->m_pMainWnd != this) {
        hOwner = pApp->m_pMainWnd->m_hWnd;
    }
    // An owner behind another program's window must not take the keys meant for that one.
    const bool bOwnerWasForeground = hOwner && ::GetForegroundWindow() == hOwner;
    const bool bDisableOwner = hOwner && ::IsWindowEnabled(hOwner);
    if (bDisableOwner)
        ::EnableWindow(hOwner, FALSE);

    m_bModal = true;
    m_bEndModal = false;
    m_nModalResult = -1;
    if (CreateFromTemplate(m_nIDTemplate, hOwner))
        RunModalLoop();
    else
        // No run took place, so the caller gets the failure the system's DialogBox gives, -1,
        // even where PostNcDestroy already wrote IDABORT: that value means a running dialog
        // lost its window, while a window destroyed during its own creation never ran.
        m_nModalResult = -1;

    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    // The owner gets the activation back only if it had the foreground when the run began.
    // Otherwise the window goes while the owner is still disabled: the system, which hands the
    // activation of a window that goes to its owner first, passes the owner over for the next
    // window in line.
    if (!bOwnerWasForeground)
        DestroyWindow();
    if (bDisableOwner)
        ::EnableWindow(hOwner, TRUE);
    if (m_hWnd && ::GetActiveWindow() == m_hWnd && ::IsWindowVisible(hOwner))
        ::SetActiveWindow(hOwner);
    DestroyWindow();
    m_bModal = false;
    return m_nModalResult;
}

void CDialog::RunModalLoop() {
    // A template without WS_VISIBLE is shown once the queue first runs empty, through
    // ShowWindow so that WM_WINDOWPOSCHANGING sees SWP_SHOWWINDOW.
    bool bShowIdle = !(GetStyle() & WS_VISIBLE);
    MSG msg;
    while (!m_bEndModal && m_hWnd) {
        if (bShowIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            bShowIdle = false;
            ShowWindow(SW_SHOWNORMAL);
            UpdateWindow();
            continue;
        }
        const BOOL bGot = ::GetMessageW(&msg, nullptr, 0, 0);
        if (bGot == 0) {
            // The quit request belongs to the loop this run is nested in (the application's,
            // or an outer run's), which would never see it once taken here: it is posted
            // again with its exit code, and this run ends so that the outer loop gets it.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (bGot < 0)
            break;
        if (AfxPreTranslateDialogKey(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

BOOL AfxPreTranslateDialogKey(MSG* pMsg) {
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    for (HWND hWnd = pMsg->hwnd; hWnd;) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (!(::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD))
            break;
        hWnd = ::GetParent(hWnd);
    }
    return FALSE;
}

// A page that is a control parent belongs to the keyboard interface of the dialog around it:
// that dialog's manager tabs through the page's controls as through its own, and takes Enter,
// Esc and the mnemonics from inside it. A plain child dialog keeps its keys to itself.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if ((GetStyle() & WS_CHILD) && (GetExStyle() & WS_EX_CONTROLPARENT))
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

void CDialog::EndDialog(int nResult) {
    if (m_bModal) {
        // DoModal hides the window and gives the owner back exactly as it found it; the
        // system's EndDialog would enable the owner even where an outer run disabled it.
        m_nModalResult = nResult;
        m_bEndModal = true;
        PostMessage(WM_NULL);
        return;
    }
    // A modeless page is only hidden.
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::PostNcDestroy() {
    if (m_bModal && !m_bEndModal) {
        m_nModalResult = IDABORT;
        m_bEndModal = true;
    }
    m_bCreatedHere = false;
}

LRESULT CDialog::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(nMsg, wParam, lParam);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

#include "MaskDlg.h"

#include "resource.h"

HHOOK g_hRestKeyboardHook = nullptr;
bool g_bRestKeyReported = false;
HBRUSH g_hbrRestControls = nullptr;

namespace {

bool g_bRestBrushMade = false;

// Keys the system held down when the hook was installed. Their release is let through, once: a
// Shift held into the rest and let go during it must not stay down after the rest.
bool g_bHeldAtHookStart[256];

void RememberHeldKeys() {
    for (int nKey = 0; nKey < 256; ++nKey)
        g_bHeldAtHookStart[nKey] = (::GetAsyncKeyState(nKey) & 0x8000) != 0;
}

DWORD LastInputTime() {
    LASTINPUTINFO info{sizeof info, 0};
    ::GetLastInputInfo(&info);
    return info.dwTime;
}

// Moves a control of the rest screen to its place in the row. A control moved while it
// paints would stay unpainted at its new place, so a move also asks for a repaint; a control
// already in place is left alone (it asks for colours at every paint).
void PlaceControl(CWnd* pCtl, int x, int y, int nWidth, int nHeight) {
    RECT rc;
    ::GetWindowRect(pCtl->m_hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(pCtl->m_hWnd), reinterpret_cast<POINT*>(&rc), 2);
    if (rc.left == x && rc.top == y && rc.right - rc.left == nWidth &&
        rc.bottom - rc.top == nHeight)
        return;
    pCtl->MoveWindow(x, y, nWidth, nHeight, FALSE);
    ::InvalidateRect(pCtl->m_hWnd, nullptr, TRUE);
}

} // namespace

// Discards every key of the desktop, before any window or earlier hook sees it: presses,
// their repeats and their releases. Only the release of a key already down when the hook
// was installed goes on, so that the system's view of the keyboard ends up with nothing held.
LRESULT CALLBACK RestKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
    g_bRestKeyReported = true;
    if (nCode == HC_ACTION && (wParam == WM_KEYUP || wParam == WM_SYSKEYUP)) {
        bool& bHeld = g_bHeldAtHookStart[reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam)->vkCode & 0xFF];
        if (bHeld) {
            bHeld = false;
            return ::CallNextHookEx(g_hRestKeyboardHook, nCode, wParam, lParam);
        }
    }
    return 1;
}

IMPLEMENT_DYNAMIC(MaskDlg, CDialog)

BEGIN_MESSAGE_MAP(MaskDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDOK, &MaskDlg::OnBnClickedContinue)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

MaskDlg::MaskDlg(CWnd* pParent) : CDialog(IDD_REST_SCREEN, pParent) {}

void MaskDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDOK, m_btnContinue); }

int MaskDlg::OnCreate(LPCREATESTRUCTW /*lpCreateStruct*/) {
    if (Default() == -1)
        return -1;
    InstallKeyboardHook();
    if (!SetTimer(TIMER_REST_TICK, 1000, nullptr)) {
        m_bNoRestTimer = true;
        m_ullCreatedMs = ::GetTickCount64();
    }
    return 0;
}

void MaskDlg::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) {
    // Width asked before height, each in a statement of its own: as two arguments of one call
    // the compiler may ask them in either order, and a trace or a test that answers the calls
    // in turn would see them swapped.
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL MaskDlg::OnEraseBkgnd(CDC* pDC) {
    CBrush brBlack(RGB(0, 0, 0));
    HGDIOBJ hOld = pDC->SelectObject(&brBlack);
    RECT rc;
    pDC->GetClipBox(&rc);
    pDC->PatBlt(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, PATCOPY);
    pDC->SelectObject(hOld);
    return TRUE;
}

HBRUSH MaskDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    const int x = cx / 2;
    const int y = cy / 2 - 10;
    if (pWnd->GetDlgCtrlID() == IDC_STATIC)
        PlaceControl(pWnd, x - 105, y, 50, 15);
    if (pWnd->GetDlgCtrlID() == IDC_REST_ELAPSED)
        PlaceControl(pWnd, x - 50, y, 80, 15);
    if (pWnd->GetDlgCtrlID() == IDOK)
        PlaceControl(pWnd, x + 135, y, 100, 20);

    const int nID = pWnd->GetDlgCtrlID();
    if (nID != IDC_REST_ELAPSED && nID != IDC_STATIC && nID != IDOK)
        return hbr;
    if (!g_bRestBrushMade) {
        g_hbrRestControls = ::CreateSolidBrush(RGB(0, 0, 0));
        g_bRestBrushMade = true;
    }
    pDC->SetBkColor(RGB(0, 0, 0));
    pDC->SetTextColor(RGB(255, 255, 255));
    return g_hbrRestControls;
}

void MaskDlg::OnTimer(UINT_PTR /*nIDEvent*/) {
    const std::string strElapsed = m_restSession.Tick();
    SetDlgItemText(IDC_REST_ELAPSED, strElapsed.c_str());
    Default();
}

bool MaskDlg::MayCloseByClock() const {
    return m_bNoRestTimer &&
           ::GetTickCount64() - m_ullCreatedMs >= static_cast<ULONGLONG>(MIN_REST_SECONDS) * 1000;
}

void MaskDlg::OnBnClickedContinue() {
    if (!m_restSession.MayClose() && !MayCloseByClock()) {
        MessageBox("为了您的身体健康，请至少休息1分钟。", "友情提示", MB_OK);
        return;
    }
    RemoveKeyboardHook();
    CDialog::OnOK();
}

// The new hook goes in before the old one comes out. The system hands each key to the hooks that
// are installed at the moment the key arrives, whatever this thread is doing: a key arriving
// between the removal of the old hook and the install of the new one would find no rest
// screen's hook and reach the desktop. Installed first, the new hook is called first; the old
// one, behind it for a moment, would swallow what it passes on, so it must not stay. Keys held
// are read after the install: a key that goes down before it went past every hook and is down,
// one that goes down after it is swallowed and never is. If the system refuses a new hook, the
// old one stays, with the keys held at its own install.
// Reading the 256 keys takes some 2 ms under Wine, a fifth more on top of all that a second of
// rest costs: they are read again only when the system has seen input since the last reading.
// Without input no key went up or down, and a new reading would find what the last one did.
void MaskDlg::InstallKeyboardHook() {
    const HHOOK hHook =
        ::SetWindowsHookExW(WH_KEYBOARD_LL, RestKeyboardProc, ::GetModuleHandleW(nullptr), 0);
    if (!hHook)
        return;
    const DWORD nInputTime = LastInputTime();
    if (!m_bHeldKeysRead || nInputTime != m_nHeldKeysInputTime) {
        RememberHeldKeys();
        m_bHeldKeysRead = true;
        m_nHeldKeysInputTime = nInputTime;
    }
    RemoveKeyboardHook();
    m_hKeyboardHook = hHook;
    g_hRestKeyboardHook = hHook;
}

// Keys reach the desktop again.
void MaskDlg::RemoveKeyboardHook() {
    if (!m_hKeyboardHook)
        return;
    ::UnhookWindowsHookEx(m_hKeyboardHook);
    if (g_hRestKeyboardHook == m_hKeyboardHook)
        g_hRestKeyboardHook = nullptr;
    m_hKeyboardHook = nullptr;
}

// Every other way out (a cancel, a close request, the window destroyed) frees the keyboard too.
void MaskDlg::OnDestroy() {
    RemoveKeyboardHook();
    CDialog::OnDestroy();
}

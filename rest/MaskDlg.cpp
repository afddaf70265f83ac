#include "MaskDlg.h"

#include "LastInput.h"
#include "RestLayout.h"
#include "ShellMessages.h"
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

// The keyboard's way out of a rest, for a user without a mouse: once the rest screen has said
// that the user may leave, a press and release of Enter or Space is its continue button's
// click; while the reminder is open, too (the click then closes the box). The rest screen fills
// in its windows when the way opens and clears it all when it is made and when it goes; the
// hook keeps the key pressed in between.
struct CKeyboardWayOut {
    HWND hScreen = nullptr;
    HWND hButton = nullptr; // null: the minimum has not passed, and no reminder is open
    DWORD nKeyDown = 0;     // Enter or Space, pressed since the way opened; 0: none
};
CKeyboardWayOut g_wayOut;

// Moves a control of the rest screen to its place in the row. A control moved while it
// paints would stay unpainted at its new place, so a move also asks for a repaint; a control
// already in place is left alone (it asks for colours at every paint).
void PlaceControl(HWND hCtl, const RestControlPlace& place) {
    RECT rc;
    ::GetWindowRect(hCtl, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hCtl), reinterpret_cast<POINT*>(&rc), 2);
    if (rc.left == place.x && rc.top == place.y && rc.right - rc.left == place.nWidth &&
        rc.bottom - rc.top == place.nHeight)
        return;
    ::MoveWindow(hCtl, place.x, place.y, place.nWidth, place.nHeight, FALSE);
    ::InvalidateRect(hCtl, nullptr, TRUE);
}

// The primary display's size as it is now. Width asked before height, each in a statement of
// its own: as two arguments of one call the compiler may ask them in either order, and a trace
// or a test that answers the calls in turn would see them swapped.
SIZE PrimaryDisplaySize() {
    SIZE size;
    size.cx = ::GetSystemMetrics(SM_CXSCREEN);
    size.cy = ::GetSystemMetrics(SM_CYSCREEN);
    return size;
}

// The row for the primary display as it is now.
RestLayout CurrentLayout() {
    const SIZE size = PrimaryDisplaySize();
    return LayOutRestScreen(size.cx, size.cy);
}

// Part of the rest screen's rectangle lies under this window of another program.
bool CoversPartOf(HWND hWnd, const RECT& rcScreen) {
    if (!::IsWindowVisible(hWnd))
        return false;
    DWORD nProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcess);
    if (nProcess == ::GetCurrentProcessId())
        return false;
    RECT rc, rcCommon;
    ::GetWindowRect(hWnd, &rc);
    return ::IntersectRect(&rcCommon, &rc, &rcScreen) != FALSE;
}

// The message box of the reminder, owned by the rest screen on this thread.
BOOL CALLBACK EndReminderBox(HWND hWnd, LPARAM lParam) {
    if (::GetWindow(hWnd, GW_OWNER) != reinterpret_cast<HWND>(lParam))
        return TRUE;
    ::EndDialog(hWnd, IDOK);
    return FALSE;
}

// The window the user works in now, when the one that had the keyboard before the rest has
// gone: the top one of the other programs' windows that could take it, shown and enabled.
// Windows that are not to be activated are passed over, as the system passes them over when the
// active window goes; so are tool windows, which are no one's work: the taskbar, a topmost tool
// window, would otherwise be in front of everything. Null when there is none.
HWND UserWindowInFront() {
    const DWORD nOwnProcess = ::GetCurrentProcessId();
    for (HWND hWnd = ::GetTopWindow(nullptr); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        DWORD nProcess = 0;
        ::GetWindowThreadProcessId(hWnd, &nProcess);
        if (nProcess != nOwnProcess && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd) &&
            !(::GetWindowLongPtrW(hWnd, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)))
            return hWnd;
    }
    return nullptr;
}

} // namespace

// Discards every key of the desktop, before any window or earlier hook sees it: presses,
// their repeats and their releases. Only the release of a key already down when the hook
// was installed goes on, so that the system's view of the keyboard ends up with nothing held.
// Once the user may leave, Enter or Space, pressed and let go, clicks the continue button: the
// click is posted at the release, which is swallowed as the press was, so that neither reaches
// the window that has the keyboard once the rest is over.
LRESULT CALLBACK RestKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
    g_bRestKeyReported = true;
    if (nCode != HC_ACTION)
        return 1;
    const DWORD nKey = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam)->vkCode & 0xFF;
    if (wParam == WM_KEYDOWN) {
        if (g_wayOut.hButton && (nKey == VK_RETURN || nKey == VK_SPACE))
            g_wayOut.nKeyDown = nKey;
    } else if (wParam == WM_KEYUP || wParam == WM_SYSKEYUP) {
        if (nKey == g_wayOut.nKeyDown && g_wayOut.nKeyDown != 0) {
            g_wayOut.nKeyDown = 0;
            g_bHeldAtHookStart[nKey] = false;
            ::PostMessageW(g_wayOut.hScreen, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(g_wayOut.hButton));
            return 1;
        }
        bool& bHeld = g_bHeldAtHookStart[nKey];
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
    ON_MESSAGE(WM_DISPLAYCHANGE, &MaskDlg::OnDisplayChange)
    ON_REGISTERED_MESSAGE(WM_TASKBARCREATED, &MaskDlg::OnTaskbarCreated)
END_MESSAGE_MAP()

MaskDlg::MaskDlg(CWnd* pParent) : CDialog(IDD_REST_SCREEN, pParent) {}

void MaskDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDOK, m_btnContinue); }

int MaskDlg::OnCreate(LPCREATESTRUCTW /*lpCreateStruct*/) {
    if (Default() == -1)
        return -1;
    g_wayOut = CKeyboardWayOut();
    m_hForegroundAtStart = ::GetForegroundWindow();
    InstallKeyboardHook();
    if (!SetTimer(TIMER_REST_TICK, 1000, nullptr)) {
        m_bNoRestTimer = true;
        m_ullCreatedMs = ::GetTickCount64();
    }
    return 0;
}

void MaskDlg::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) {
    const SIZE size = PrimaryDisplaySize();
    MoveWindow(0, 0, size.cx, size.cy, TRUE);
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
    const RestLayout layout = CurrentLayout();
    if (pWnd->GetDlgCtrlID() == IDC_STATIC)
        PlaceControl(pWnd->m_hWnd, layout.label);
    if (pWnd->GetDlgCtrlID() == IDC_REST_ELAPSED)
        PlaceControl(pWnd->m_hWnd, layout.elapsed);
    if (pWnd->GetDlgCtrlID() == IDOK)
        PlaceControl(pWnd->m_hWnd, layout.button);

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

// Only the rest's own timer counts a second; any other timer message goes to the default
// handling alone.
void MaskDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == TIMER_REST_TICK) {
        const std::string strElapsed = m_restSession.Tick();
        SetDlgItemText(IDC_REST_ELAPSED, strElapsed.c_str());
        OpenTheKeyboardWayOut();
        CoverWindowsAbove();
    }
    Default();
}

// At each rest second: a window of another program that has put itself above the rest screen
// (a player that raises itself, a notification over the button) goes below it again, and no
// one's activation changes. A window that the user brought up and works in since the rest began
// (Task Manager, which is how a user ends a program that holds the screen) stays above it and
// usable: the rest screen goes right below that one, and what stands above that one stays. The
// usual second finds nothing above the rest screen and makes no z-order call. Two programs that
// both want the top trade places once a second.
void MaskDlg::CoverWindowsAbove() {
    HWND hAbove = ::GetWindow(m_hWnd, GW_HWNDPREV);
    if (!hAbove)
        return;
    const HWND hForeground = ::GetForegroundWindow();
    DWORD nProcess = 0;
    ::GetWindowThreadProcessId(hForeground, &nProcess);
    const HWND hUsersOwn =
        hForeground != m_hForegroundAtStart && nProcess != ::GetCurrentProcessId() ? hForeground
                                                                                   : nullptr;
    RECT rcScreen;
    ::GetWindowRect(m_hWnd, &rcScreen);
    bool bCovered = false;
    for (; hAbove && hAbove != hUsersOwn; hAbove = ::GetWindow(hAbove, GW_HWNDPREV))
        bCovered = bCovered || CoversPartOf(hAbove, rcScreen);
    if (bCovered)
        SetWindowPos(hAbove ? hAbove : HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool MaskDlg::MayCloseByClock() const {
    return m_bNoRestTimer &&
           ::GetTickCount64() - m_ullCreatedMs >= static_cast<ULONGLONG>(MIN_REST_SECONDS) * 1000;
}

bool MaskDlg::MayLeave() const { return m_restSession.MayClose() || MayCloseByClock(); }

// At each rest second, and at each second of the main window's (which installs the hook anew):
// without a rest timer only the clock tells.
void MaskDlg::OpenTheKeyboardWayOut() {
    if (g_wayOut.hButton || !MayLeave())
        return;
    g_wayOut.hScreen = m_hWnd;
    g_wayOut.hButton = m_btnContinue.m_hWnd;
}

// Enter or Space while the reminder is open click the button too, through the box's own loop:
// the box goes, and the click that opened it goes on. Dismissed once the minimum has passed, by
// its OK or by a key, the reminder ends the rest with it.
void MaskDlg::OnBnClickedContinue() {
    if (m_bReminderOpen) {
        ::EnumThreadWindows(::GetCurrentThreadId(), EndReminderBox,
                            reinterpret_cast<LPARAM>(m_hWnd));
        return;
    }
    if (!MayLeave()) {
        ShowReminder();
        if (!MayLeave())
            return;
    }
    RemoveKeyboardHook();
    HandBackTheKeyboard();
    CDialog::OnOK();
}

// The keyboard goes back to the user's work: to the window that had it when the rest began, or,
// if that one has gone (a dialog with a time-out, a finished download) or is hidden, to the
// user's window in front now. So the main window gets it only if it had it and shows: keys
// meant for another window would land there, and a "c" or an Esc end the program. Handed over
// while the rest screen still has the foreground: the system then has no window of its own
// choice to activate when the rest screen goes, and a program that has the foreground may give
// it away.
void MaskDlg::HandBackTheKeyboard() {
    HWND hWndUser = m_hForegroundAtStart;
    if (!hWndUser || !::IsWindow(hWndUser) || !::IsWindowVisible(hWndUser))
        hWndUser = UserWindowInFront();
    if (hWndUser)
        ::SetForegroundWindow(hWndUser);
}

// The keys, all swallowed, reach neither the box nor any other window: the keyboard hook takes
// Enter and Space for its OK while it is open. Closed before the minimum, the reminder leaves
// them doing nothing again, and a key pressed while it was open is forgotten.
void MaskDlg::ShowReminder() {
    m_bReminderOpen = true;
    g_wayOut.hScreen = m_hWnd;
    g_wayOut.hButton = m_btnContinue.m_hWnd;
    MessageBox("为了您的身体健康，请至少休息1分钟。", "友情提示", MB_OK);
    m_bReminderOpen = false;
    if (!MayLeave()) {
        g_wayOut.hButton = nullptr;
        g_wayOut.nKeyDown = 0;
    }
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
    OpenTheKeyboardWayOut();
    const HHOOK hHook =
        ::SetWindowsHookExW(WH_KEYBOARD_LL, RestKeyboardProc, AfxGetInstanceHandle(), 0);
    if (!hHook)
        return;
    const DWORD nInputTime = AfxGetLastInputTime();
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
    g_wayOut = CKeyboardWayOut();
    CDialog::OnDestroy();
}

// The display changed under the rest (a screen docked or plugged in that is now the primary, a
// remote session back at another size): Windows resizes only maximised windows, so the rest
// screen covers the new display itself, and paints itself anew, its controls with it: each one
// that paints asks for its colours, and goes to its place in the row for the new size then. It
// comes back above every topmost window too, which the change may have laid out anew above it
// (a taskbar).
LRESULT MaskDlg::OnDisplayChange(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    const SIZE size = PrimaryDisplaySize();
    SetWindowPos(HWND_TOPMOST, 0, 0, size.cx, size.cy, SWP_NOACTIVATE);
    RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return 0;
}

// A restarted shell's new taskbar is a topmost window made after the rest screen, hence above
// it: the rest screen goes back above it at once, without waiting for the next rest second.
LRESULT MaskDlg::OnTaskbarCreated(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

#include "SomnavelDlg.h"

#include "ActivityHooks.h"
#include "CountdownText.h"
#include "MaskDlg.h"
#include "SessionInstance.h"
#include "ShellMessages.h"
#include "resource.h"

namespace {

// A menu loop or a move/size loop of this thread keeps the mouse captured for itself: a rest
// screen run inside it would never get the click that ends the rest, and with every key
// swallowed the user could not get out. Ends such a loop; true while one still runs.
bool EndMouseLoop() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetCurrentThreadId(), &info) ||
        !(info.flags & (GUI_INMENUMODE | GUI_INMOVESIZE)))
        return false;
    if (info.flags & GUI_INMENUMODE)
        ::EndMenu();
    if (info.hwndMoveSize)
        ::SendMessageW(info.hwndMoveSize, WM_CANCELMODE, 0, 0);
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CSomnavelDlg, CDialog)
    ON_WM_QUERYDRAGICON()
    ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &CSomnavelDlg::OnTcnSelchangeTab)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(ID_TRAY_SHOW, &CSomnavelDlg::OnTrayShow)
    ON_COMMAND(ID_TRAY_EXIT, &CSomnavelDlg::OnCancel)
    ON_COMMAND(ID_TRAY_ABOUT, &CSomnavelDlg::OnTrayAbout)
    ON_MESSAGE(WM_TRAYNOTIFY, &CSomnavelDlg::OnTrayNotify)
    ON_WM_WINDOWPOSCHANGING()
    ON_REGISTERED_MESSAGE(WM_TASKBARCREATED, &CSomnavelDlg::OnTaskbarCreated)
    ON_MESSAGE(WM_REST_DUE, &CSomnavelDlg::OnRestDue)
    ON_MESSAGE(WM_STARTED_AGAIN, &CSomnavelDlg::OnStartedAgain)
END_MESSAGE_MAP()

CSomnavelDlg::CSomnavelDlg(CWnd* pParent) : CDialog(IDD_MAIN_DIALOG, pParent) {}

void CSomnavelDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB, m_tabCtrl);
}

BOOL CSomnavelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // First of all, before any call to another process: a later start that waits for this one
    // to be ready for input must find the window by then. What it posts waits in the queue
    // until the modal loop runs.
    if (m_pSessionInstance)
        m_pSessionInstance->SetMainWindow(m_hWnd);
    LoadTrayIcons();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIconNormal));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIconNormal));
    UpdateTitle(std::string());

    m_tabCtrl.InsertItem(0, "基本设置");
    m_tabCtrl.InsertItem(1, "休息设置");
    m_tabCtrl.InsertItem(2, "关于软件");

    m_pageBasic.Create(IDD_PAGE_BASIC, this);
    m_pageRest.Create(IDD_PAGE_REST, this);
    m_pageAbout.Create(IDD_PAGE_ABOUT, this);
    m_pageBasic.ShowWindow(SW_SHOW);
    m_pageRest.ShowWindow(SW_HIDE);
    m_pageAbout.ShowWindow(SW_HIDE);
    const RECT rcPage = {15, 35, 465, 255};
    m_pageBasic.MoveWindow(&rcPage, FALSE);
    m_pageRest.MoveWindow(&rcPage, FALSE);
    m_pageAbout.MoveWindow(&rcPage, FALSE);
    PrepareKeyboard();
    m_countdownNotice.SetFont(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));

    g_nActivityCredit = 0;
    RestartWorkPeriod();
    AddTrayIcon();
    InstallHooks();
    return TRUE;
}

void CSomnavelDlg::OnOK() { ShowWindow(SW_HIDE); }

HCURSOR CSomnavelDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIconNormal); }

// The tick timer runs from the start to the end, through every rest (whose ticks count nothing):
// a timer asked for anew after each rest could be refused, and the program would never count
// again.
void CSomnavelDlg::RestartWorkPeriod() {
    m_countdown.Restart();
    if (m_nTickTimer == 0)
        StartTickTimer();
}

// A refused tick timer is asked for again at each expiry of the blink timer, which is started
// for that if it does not run; the first tick then stops it, as with more than 20 seconds left.
void CSomnavelDlg::StartTickTimer() {
    m_nTickTimer = SetTimer(TIMER_TICK, TIMER_TICK_MS, nullptr);
    if (m_nTickTimer == 0 && m_nBlinkTimer == 0)
        m_nBlinkTimer = SetTimer(TIMER_BLINK, TIMER_BLINK_MS, nullptr);
}

// The rest runs at once, nested in the tick that found it due, unless a menu or move/size loop
// is running: then that loop is ended and the rest starts from this message, posted again until
// the loop has returned (the loop takes the messages until it sees that it must end). Only a
// waiting rest starts: a message posted by anyone else, or during the rest, changes nothing.
LRESULT CSomnavelDlg::OnRestDue(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (m_eRest != REST_WAITING)
        return 0;
    if (EndMouseLoop()) {
        PostMessage(WM_REST_DUE);
        return 0;
    }
    m_eRest = REST_SHOWN;
    RunRestScreen();
    RestartWorkPeriod();
    m_eRest = REST_NONE;
    return 0;
}

// The rest runs nested in the tick that found it due; the rest screen hands the keyboard back
// to the user's work itself, before it goes.
void CSomnavelDlg::RunRestScreen() {
    // Gone before the rest screen comes: nothing of it may stand above the rest, nor be left
    // behind it.
    m_countdownNotice.Hide();
    MaskDlg dlgRest;
    m_pRestScreen = &dlgRest;
    dlgRest.DoModal();
    m_pRestScreen = nullptr;
}

void CSomnavelDlg::UpdateTitle(const std::string& strCountdown, bool bShowNotice) {
    CString strTitle;
    strTitle.LoadString(IDS_APP_TITLE);
    const std::string strText = ComposeTitle(strTitle.Str(), strCountdown);
    if (!strCountdown.empty())
        SetTrayTip(strText);
    // The tooltip's text where the user sees it, whether the tray shows the icon or not.
    if (bShowNotice)
        m_countdownNotice.Show(strText);
    else
        m_countdownNotice.Hide();
    SetWindowText(strText.c_str());
}

void CSomnavelDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == TIMER_TICK)
        OnTickTimer();
    else if (nIDEvent == TIMER_BLINK)
        OnBlinkTimer();
}

void CSomnavelDlg::OnTickTimer() {
    WatchHooks();
    // From the tick that ends a work period until the next one starts, ticks neither count nor
    // start a second rest screen.
    if (m_eRest == REST_NONE)
        CountSecond();
    // After the tick's own tray call, which tells whether the shell still has the icon: an icon
    // refused at the start or lost without a word is back within the tick that found it missing,
    // added once a tick at most. A failed add may have added it all the same (a call that timed
    // out): then the next tray call, a modification (the next tick's, which comes before its add,
    // or a blink's), succeeds and clears the flag, and no add follows. Only the ticks of a rest,
    // which modify nothing, can add first; such an add fails as a duplicate and changes nothing.
    // No second icon can come of it: the shell knows ours by window and id.
    if (m_bTrayIconMissing)
        AddTrayRecord();
}

void CSomnavelDlg::CountSecond() {
    const TickResult r = m_countdown.Tick(m_nBlinkTimer != 0);
    if (r.bRestDue) {
        // The blink timer keeps running: through the rest the icon blinks the digit 0, and the
        // first tick of the next period stops it.
        m_eRest = REST_WAITING;
        OnRestDue(0, 0);
        return;
    }
    m_pageRest.m_editCountdown.SetWindowText(r.strCountdown.c_str());
    UpdateTitle(r.strCountdown, r.bShowNotice);
    switch (r.eBlink) {
    case BLINK_START:
        if (r.nStartDigit >= 0)
            SetTrayIcon(DigitIconKind(r.nStartDigit));
        m_nBlinkTimer = SetTimer(TIMER_BLINK, TIMER_BLINK_MS, nullptr);
        break;
    case BLINK_STOP:
        KillTimer(m_nBlinkTimer);
        m_nBlinkTimer = 0;
        SetTrayIcon(TRAY_ICON_NORMAL);
        break;
    case BLINK_NONE:
        break;
    }
}

void CSomnavelDlg::OnBlinkTimer() {
    if (m_nTickTimer == 0)
        StartTickTimer();
    SetTrayIcon(ChooseBlinkIcon(m_countdown.GetRemainSeconds(), m_eTrayIcon));
}

void CSomnavelDlg::OnTcnSelchangeTab(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
    *pResult = 0;
    ShowSelectedPage();
}

void CSomnavelDlg::ShowSelectedPage() {
    const int nSel = m_tabCtrl.GetCurSel();
    m_pageBasic.ShowWindow(SW_HIDE);
    m_pageRest.ShowWindow(SW_HIDE);
    m_pageAbout.ShowWindow(SW_HIDE);
    switch (nSel) {
    case 0:
        m_pageBasic.ShowWindow(SW_SHOW);
        break;
    case 1:
        m_pageRest.ShowWindow(SW_SHOW);
        break;
    case 2:
        m_pageAbout.ShowWindow(SW_SHOW);
        break;
    default:
        break;
    }
    KeepFocusVisible();
}

// The branch runs only when m_bHideOnFirstShow is set before the modal loop first shows the
// window (the application sets it for a start at logon): then the program starts with its tray
// icon alone, and the first show from the tray shows the window. The show would still activate
// the hidden window, which would then take the user's keys (Enter or Esc would end the
// program): it must not. Otherwise every change goes to the default handling.
void CSomnavelDlg::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    if ((lpwndpos->flags & SWP_SHOWWINDOW) && m_bHideOnFirstShow) {
        // No hide: the window is not visible yet, and this show without SWP_SHOWWINDOW keeps it so.
        lpwndpos->flags = (lpwndpos->flags & ~SWP_SHOWWINDOW) | SWP_NOACTIVATE;
        m_bHideOnFirstShow = false;
        return;
    }
    Default();
}

// The program was started again by hand: whoever did wants the window, with the page it had, a
// minimised one restored.
LRESULT CSomnavelDlg::OnStartedAgain(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    ShowAsAsked();
    return 0;
}

// The user asked for the window (a start by hand, the tray): it comes back as it was, a
// minimised one restored to its place, in front and with the keyboard (the dialog gives the
// focus back to the control that had it, which every page change leaves on one that shows).
// A start at logon has not shown it yet, and never will unless told now. During a rest the rest
// screen keeps the foreground (and with it the keys it swallows): the window shows behind it
// without being activated, ready when the rest ends.
void CSomnavelDlg::ShowAsAsked() {
    m_bHideOnFirstShow = false;
    const bool bIconic = ::IsIconic(m_hWnd) != FALSE;
    if (m_eRest != REST_NONE) {
        ShowWindow(bIconic ? SW_SHOWNOACTIVATE : SW_SHOWNA);
        return;
    }
    ShowWindow(bIconic ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(m_hWnd);
}

void CSomnavelDlg::OnDestroy() {
    CDialog::OnDestroy();
    m_countdownNotice.Destroy();
    DeleteTrayIcon();
    RemoveActivityHooks();
}

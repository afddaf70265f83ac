// The main window: three settings pages under a tab control, the two timers and input hooks
// that drive the work countdown, the rest screen at the end of each period, and the tray icon.
#pragma once

#include "ClassLib.h"
#include "CountdownNotice.h"
#include "Dialog0.h"
#include "Dialog1.h"
#include "HookWatch.h"
#include "SomnavelIds.h"
#include "TrayIconRule.h"
#include "WorkCountdown.h"

#include <shellapi.h>

#include <string>

class CSessionInstance;
class MaskDlg;

class CSomnavelDlg : public CDialog {
public:
    explicit CSomnavelDlg(CWnd* pParent = nullptr);
    ~CSomnavelDlg() override = default;

    // Before DoModal: true starts the program with its tray icon alone.
    void SetHideOnFirstShow(bool bHide) { m_bHideOnFirstShow = bHide; }
    // Before DoModal: the object by which later starts find this program's window.
    void SetSessionInstance(CSessionInstance* pInstance) { m_pSessionInstance = pInstance; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    HCURSOR OnQueryDragIcon();
    void OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);

    // Tray handlers.
    void OnTrayShow();
    void OnTrayAbout();
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
    LRESULT OnRestDue(WPARAM wParam, LPARAM lParam);
    LRESULT OnStartedAgain(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void RestartWorkPeriod();
    void StartTickTimer();
    void RunRestScreen();
    void InstallHooks();
    void WatchHooks();
    void UpdateTitle(const std::string& strCountdown, bool bShowNotice = false);
    void ShowSelectedPage();
    void ShowAsAsked();

    // The keyboard.
    void PrepareKeyboard();
    void MakeOkTheDefault();
    void SwitchPage(int nStep);
    CDialog* SelectedPage();
    void FocusPage();
    void KeepFocusVisible();
    void OnTickTimer();
    void CountSecond();
    void OnBlinkTimer();

    // Tray operations.
    void LoadTrayIcons();
    void AddTrayIcon();
    void SetTrayIcon(TrayIconKind eKind);
    void SetTrayTip(const std::string& strText);
    void ModifyTrayIcon();
    void AddTrayRecord();
    void DeleteTrayIcon();
    void ShowTrayMenu();

    CTabCtrl m_tabCtrl;
    // Start with only the tray icon when set; people who start the program should see it.
    bool m_bHideOnFirstShow = false;
    // The program's icon: the tray's normal image, and the window's big, small and drag icon.
    HICON m_hIconNormal = nullptr;
    HICON m_hIconBlank = nullptr; // shows as an empty place
    HICON m_hIconDigit[10] = {};
    NOTIFYICONDATAW m_nid = {};
    TrayIconKind m_eTrayIcon = TRAY_ICON_NORMAL;
    // The shell failed the last tray call: our icon may be missing (see OnTickTimer).
    bool m_bTrayIconMissing = false;
    UINT_PTR m_nTickTimer = 0;
    UINT_PTR m_nBlinkTimer = 0;
    // From the tick that ends a work period until the next one starts no tick counts: the rest
    // waits for a menu or move/size loop to end, then its screen is shown.
    enum RestState { REST_NONE, REST_WAITING, REST_SHOWN };
    RestState m_eRest = REST_NONE;
    // The rest screen while it is up: its hook is installed anew at every tick, and after the
    // activity hooks whenever those are.
    MaskDlg* m_pRestScreen = nullptr;
    // The last seconds where the user sees them, made when they first come.
    CCountdownNotice m_countdownNotice;
    CHookWatch m_hookWatch;
    CSessionInstance* m_pSessionInstance = nullptr;
    CDialog m_pageAbout;
    Dialog1 m_pageRest;
    Dialog0 m_pageBasic;
    CWorkCountdown m_countdown;
};

// The rest settings page: work time, rest minutes and lock options shown with their defaults,
// and the live countdown of the work period.
#pragma once

#include "ClassLib.h"

class Dialog1 : public CDialog {
public:
    explicit Dialog1(CWnd* pParent = nullptr);
    ~Dialog1() override = default;

    BOOL OnInitDialog() override;

    CButton m_btnForceLock;
    CEdit m_editCountdown; // written by the main window at every tick
    CSpinButtonCtrl m_spinRestMinutes;
    CEdit m_editRestMinutes;
    CDateTimeCtrl m_dtpWorkTime;
    CTime m_timeWork;
    int m_nRestMinutes;

protected:
    // A page lives as long as the main window: no OK or Cancel of its own ends it. (In the main
    // window Enter and Esc inside a page are the main window's: the pages are control parents.)
    void OnOK() override {}
    void OnCancel() override {}

    void DoDataExchange(CDataExchange* pDX) override;
    void OnDtnDatetimechangeWorkTime(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};

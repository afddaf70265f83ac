#include "Dialog1.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(Dialog1, CDialog)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_WORK_TIME, &Dialog1::OnDtnDatetimechangeWorkTime)
END_MESSAGE_MAP()

Dialog1::Dialog1(CWnd* pParent)
    : CDialog(IDD_PAGE_REST, pParent), m_timeWork(0), m_nRestMinutes(0) {}

void Dialog1::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_LOCK_FORCE, m_btnForceLock);
    DDX_Control(pDX, IDC_COUNTDOWN, m_editCountdown);
    DDX_Control(pDX, IDC_REST_SPIN, m_spinRestMinutes);
    DDX_Control(pDX, IDC_REST_MINUTES, m_editRestMinutes);
    DDX_Control(pDX, IDC_WORK_TIME, m_dtpWorkTime);
    DDX_DateTimeCtrl(pDX, IDC_WORK_TIME, m_timeWork);
    DDX_Text(pDX, IDC_REST_MINUTES, m_nRestMinutes);
}

BOOL Dialog1::OnInitDialog() {
    CDialog::OnInitDialog();
    const CTime timeDefault(2009, 1, 1, 1, 0, 0, -1);
    m_dtpWorkTime.SetFormat("HH小时mm分");
    m_dtpWorkTime.SetTime(&timeDefault);
    m_dtpWorkTime.GetTime(m_timeWork);
    m_spinRestMinutes.SetBuddy(&m_editRestMinutes);
    m_spinRestMinutes.SetRange(1, 15);
    m_spinRestMinutes.SetPos(1);
    m_btnForceLock.SetCheck(BST_CHECKED);
    return TRUE;
}

void Dialog1::OnDtnDatetimechangeWorkTime(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
    *pResult = 0;
    m_dtpWorkTime.GetTime(m_timeWork);
}

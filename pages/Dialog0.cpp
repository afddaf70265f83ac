#include "Dialog0.h"

#include "AutostartEntry.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(Dialog0, CDialog)
    ON_BN_CLICKED(IDC_AUTOSTART, &Dialog0::OnBnClickedAutostart)
END_MESSAGE_MAP()

Dialog0::Dialog0(CWnd* pParent) : CDialog(IDD_PAGE_BASIC, pParent) {}

BOOL Dialog0::OnInitDialog() {
    CDialog::OnInitDialog();
    if (IsAutostartOn())
        CheckDlgButton(IDC_AUTOSTART, BST_CHECKED);
    return FALSE;
}

// The box has already been toggled by the system; it keeps the new state only if the registry
// took it, so that it always tells what the next logon will do.
void Dialog0::OnBnClickedAutostart() {
    const bool bOn = IsDlgButtonChecked(IDC_AUTOSTART) == BST_CHECKED;
    if (!WriteAutostart(bOn))
        CheckDlgButton(IDC_AUTOSTART, bOn ? BST_UNCHECKED : BST_CHECKED);
}

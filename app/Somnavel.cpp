#include "Somnavel.h"

#include "SomnavelDlg.h"

BEGIN_MESSAGE_MAP(CSomnavelApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CSomnavelApp theApp;

BOOL CSomnavelApp::InitInstance() {
    AfxEnableControlContainer();
    {
        CSomnavelDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
    }
    m_pMainWnd = nullptr;
    // No message loop of the application's own: the program ends here.
    return FALSE;
}

#include "Somnavel.h"

#include "AutostartCommand.h"
#include "SomnavelDlg.h"

BEGIN_MESSAGE_MAP(CSomnavelApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CSomnavelApp theApp;

BOOL CSomnavelApp::InitInstance() {
    AfxEnableControlContainer();
    {
        CSomnavelDlg dlg;
        // Started from the Run value at logon: the tray icon alone, the window when asked for.
        // Started by hand, the window shows.
        dlg.SetHideOnFirstShow(HasAutostartSwitch(::GetCommandLineW()));
        m_pMainWnd = &dlg;
        dlg.DoModal();
    }
    m_pMainWnd = nullptr;
    // No message loop of the application's own: the program ends here.
    return FALSE;
}

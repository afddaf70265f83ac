#include "Somnavel.h"

#include "AutostartCommand.h"
#include "SessionInstance.h"
#include "SomnavelDlg.h"

BEGIN_MESSAGE_MAP(CSomnavelApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CSomnavelApp theApp;

namespace {

// A DLL loaded by its bare name (the system's own libraries load some so) is looked for in the
// program's folder first: a file of that name planted beside Somnavel.exe, in a downloads folder
// say, would run inside it. From here on only the system folder is searched. (The program imports
// only known DLLs, which the system takes from its own copies; the common controls, which are
// none, are loaded after this: CommonControls.h.) The call came to Windows 7 with an update
// (KB2533623); it is looked up, because an import of it would keep the program from starting on
// a system without it.
void SearchDllsInSystemFolderOnly() {
    const HMODULE hKernel = ::GetModuleHandleW(L"kernel32.dll");
    const FARPROC pfn = hKernel ? ::GetProcAddress(hKernel, "SetDefaultDllDirectories") : nullptr;
    if (pfn)
        reinterpret_cast<decltype(&::SetDefaultDllDirectories)>(reinterpret_cast<void*>(pfn))(
            LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace

BOOL CSomnavelApp::InitInstance() {
    SearchDllsInSystemFolderOnly();
    // Started from the Run value at logon: the tray icon alone, the window when asked for.
    // Started by hand, the window shows.
    const bool bAtLogon = HasAutostartSwitch(::GetCommandLineW());
    // Held until the program ends: later starts find this one by it.
    CSessionInstance instance;
    if (!instance.IsFirst()) {
        // The program already runs for this user: a start by hand shows it, one at logon asks
        // for nothing. This start ends before it makes a window, an icon or a hook.
        if (!bAtLogon)
            instance.ShowFirst();
        return FALSE;
    }
    AfxEnableControlContainer();
    {
        CSomnavelDlg dlg;
        dlg.SetHideOnFirstShow(bAtLogon);
        dlg.SetSessionInstance(&instance);
        m_pMainWnd = &dlg;
        dlg.DoModal();
    }
    m_pMainWnd = nullptr;
    // No message loop of the application's own: the program ends here.
    return FALSE;
}

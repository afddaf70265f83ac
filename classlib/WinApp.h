// CWinApp: the one application object; the program entry runs its InitInstance.
#pragma once

#include "CmdTarget.h"
#include "CommandIds.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    // FALSE ends the program without a message loop of the application's own.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int Run();
    virtual int ExitInstance() { return 0; }

    // Without help content the help command does nothing.
    void OnHelp() {}

    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();
// The program's own module: the one source of its resources and the module of its hooks.
HINSTANCE AfxGetInstanceHandle();
// The program hosts no controls that need a container; kept for the application's start.
inline void AfxEnableControlContainer() {}

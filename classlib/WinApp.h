// CWinApp: the one application object; the program entry runs its InitInstance.
#pragma once

#include "CmdTarget.h"
#include "CommandIds.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // FALSE ends the program without a message loop of the application's own.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int Run();
    virtual int ExitInstance() { return 0; }

    HICON LoadIcon(UINT nIDResource) const;
    // Without help content the help command does nothing.
    void OnHelp() {}

    HINSTANCE m_hInstance;
    LPCSTR m_pszAppName;
    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
// The program hosts no controls that need a container; kept for the application's start.
inline void AfxEnableControlContainer() {}

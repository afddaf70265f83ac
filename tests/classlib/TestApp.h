// The test program's application object: it takes the help command, and the tests make their
// own windows its main window for a while.
#pragma once

#include "ClassLib.h"

class CTestApp : public CWinApp {
public:
    int m_nHelpCommands = 0;

protected:
    void OnHelpCommand() { ++m_nHelpCommands; }

    DECLARE_MESSAGE_MAP()
};

extern CTestApp g_theApp;

// Makes a window the application's main window until the scope ends.
class CMainWndScope {
public:
    explicit CMainWndScope(CWnd* pMainWnd) : m_pSaved(g_theApp.m_pMainWnd) {
        g_theApp.m_pMainWnd = pMainWnd;
    }
    ~CMainWndScope() { g_theApp.m_pMainWnd = m_pSaved; }
    CMainWndScope(const CMainWndScope&) = delete;
    CMainWndScope& operator=(const CMainWndScope&) = delete;

private:
    CWnd* m_pSaved;
};

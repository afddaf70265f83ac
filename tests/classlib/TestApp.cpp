/*
 * Routes the help command to the program's one application object.
 */
#include "TestApp.h"

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_HELP, &CTestApp::OnHelpCommand)
END_MESSAGE_MAP()

CTestApp g_theApp;

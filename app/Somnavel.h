// The application: runs the main window modally for the whole life of the program.
#pragma once

#include "ClassLib.h"

class CSomnavelApp : public CWinApp {
public:
    CSomnavelApp() = default;
    ~CSomnavelApp() override = default;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CSomnavelApp theApp;

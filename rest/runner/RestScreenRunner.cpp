// Shows the rest screen by itself: rest_screen_runner.exe [N] runs N rests in a row (default
// one), each a new MaskDlg, and then ends.
#include "ClassLib.h"
#include "MaskDlg.h"

#include <cstdlib>

class CRestScreenRunnerApp : public CWinApp {
public:
    BOOL InitInstance() override {
        const long nRests = __argc > 1 ? std::strtol(__argv[1], nullptr, 10) : 1;
        for (long i = 0; i < nRests; ++i) {
            MaskDlg dlg;
            dlg.DoModal();
        }
        return FALSE;
    }
};

CRestScreenRunnerApp theApp;

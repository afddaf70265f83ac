// The main window's input hooks: installed at start, and anew whenever the system has seen input
// that none of them reported (Windows removes a hook that answered too late without a word); the
// rest screen's hook, while it is up, anew at every tick.
#include "SomnavelDlg.h"

#include "ActivityHooks.h"
#include "LastInput.h"
#include "MaskDlg.h"

void CSomnavelDlg::InstallHooks() {
    InstallActivityHooks();
    // The system calls the hook installed last first: the rest screen's must stay ahead of the
    // activity keyboard hook, so that keys give no credit during a rest.
    if (m_pRestScreen)
        m_pRestScreen->InstallKeyboardHook();
    m_hookWatch.Start(AfxGetLastInputTime());
}

// Once a tick: a hook that the system removed without notice is installed anew as soon as the
// system has seen input that no hook reported. The rest screen's hook cannot wait for such
// evidence: a key that gets past it is the evidence, and reaches the desktop. So while the rest
// screen is up its hook is installed anew at every tick, whatever the input: a lost one is back
// within a second even if no one has touched the keyboard since.
void CSomnavelDlg::WatchHooks() {
    const HookReports reports{AfxGetLastInputTime(), g_bKeyboardReported, g_bMouseReported,
                              g_bRestKeyReported};
    g_bKeyboardReported = g_bMouseReported = g_bRestKeyReported = false;
    if (m_hookWatch.Check(reports) == HOOKS_INSTALL_ALL) {
        InstallHooks(); // the rest screen's hook included, after the others
        // The user was at work all along: this second counts.
        g_nActivityCredit = ACTIVITY_CREDIT;
    } else if (m_pRestScreen) {
        m_pRestScreen->InstallKeyboardHook();
    }
}

// The main window's input hooks: installed at start, and anew whenever the system has seen input
// that none of them reported (Windows removes a hook that answered too late without a word).
#include "SomnavelDlg.h"

#include "ActivityHooks.h"
#include "MaskDlg.h"

namespace {

DWORD LastInputTime() {
    LASTINPUTINFO info{sizeof info, 0};
    ::GetLastInputInfo(&info);
    return info.dwTime;
}

} // namespace

void CSomnavelDlg::InstallHooks() {
    InstallActivityHooks();
    // The system calls the hook installed last first: the rest screen's must stay ahead of the
    // activity keyboard hook, so that keys give no credit during a rest.
    if (m_pRestScreen)
        m_pRestScreen->InstallKeyboardHook();
    m_hookWatch.Start(LastInputTime());
}

// Once a tick: a hook that the system removed without notice is installed anew as soon as the
// system has seen input that no hook reported.
void CSomnavelDlg::WatchHooks() {
    const HookReports reports{LastInputTime(), g_bKeyboardReported, g_bMouseReported,
                              g_bRestKeyReported, m_pRestScreen != nullptr};
    g_bKeyboardReported = g_bMouseReported = g_bRestKeyReported = false;
    switch (m_hookWatch.Check(reports)) {
    case HOOKS_INSTALL_ALL:
        InstallHooks();
        // The user was at work all along: this second counts.
        g_nActivityCredit = ACTIVITY_CREDIT;
        break;
    case HOOKS_INSTALL_REST:
        m_pRestScreen->InstallKeyboardHook();
        break;
    case HOOKS_KEEP:
        break;
    }
}

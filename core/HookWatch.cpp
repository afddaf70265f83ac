#include "HookWatch.h"

HookRepair CHookWatch::Check(const HookReports& reports) {
    const bool bSystemInput = reports.nLastInputTime != m_nLastInputTime;
    m_nLastInputTime = reports.nLastInputTime;
    // The rest screen's hook is called first and passes on only the release of a key held
    // when it was installed, which it sees too: a key that the activity hook alone saw went
    // past it.
    if (reports.bResting && reports.bKey && !reports.bRestKey) {
        m_bUnreported = false;
        return HOOKS_INSTALL_REST;
    }
    if (reports.bKey || reports.bMouse || reports.bRestKey) {
        m_bUnreported = false;
        return HOOKS_KEEP;
    }
    // Input on its way to a hook while one check runs reaches it before the next: only input
    // still unreported a check later means that the hooks are gone.
    if (m_bUnreported) {
        m_bUnreported = false;
        return HOOKS_INSTALL_ALL;
    }
    m_bUnreported = bSystemInput;
    return HOOKS_KEEP;
}

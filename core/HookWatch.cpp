#include "HookWatch.h"

HookRepair CHookWatch::Check(const HookReports& reports) {
    const bool bMoved = reports.nLastInputTime != m_nLastInputTime;
    m_nLastInputTime = reports.nLastInputTime;
    const bool bReported = reports.bKey || reports.bMouse || reports.bRestKey;
    // The system's time and the hooks' report of one event can fall on either side of a check:
    // an event on its way to the hooks moves the time first, and one the hooks have reported may
    // move it only after the check. So input unreported at one check means lost hooks only if
    // the next check brings no report either, and either newer input or no report before.
    HookRepair eRepair = HOOKS_KEEP;
    if (bReported) {
        m_bUnreported = false;
    } else if (m_bUnreported) {
        if (bMoved || !m_bReportedBeforeUnreported)
            eRepair = HOOKS_INSTALL_ALL;
        m_bUnreported = false;
    } else if (bMoved) {
        m_bUnreported = true;
        m_bReportedBeforeUnreported = m_bReportedLast;
    }
    m_bReportedLast = bReported;
    return eRepair;
}

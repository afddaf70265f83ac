// Tells when the system's input no longer reaches the input hooks. Windows removes a low-level
// hook without notice once it has answered too late (a busy thread, sleep, a locked session);
// the witness left is the system's last-input time, which moves with every input event whether
// or not a hook saw it. Plain logic: the main window reads the platform and carries out the
// answer. (The rest screen's hook needs no witness: it is installed anew every second.)
#pragma once

#include <cstdint>

enum HookRepair {
    HOOKS_KEEP,        // every input the system saw was reported
    HOOKS_INSTALL_ALL, // input went unreported: install every hook anew
};

// What the hooks reported since the last check, and the system's last-input time now.
struct HookReports {
    uint32_t nLastInputTime;
    bool bKey;     // the activity keyboard hook was called
    bool bMouse;   // the activity mouse hook was called
    bool bRestKey; // the rest screen's keyboard hook was called (it passes on only the releases
                   // of keys held when it was installed)
};

class CHookWatch {
public:
    // The hooks have just been installed: input before nLastInputTime was not theirs to see.
    void Start(uint32_t nLastInputTime) {
        *this = CHookWatch();
        m_nLastInputTime = nLastInputTime;
    }
    HookRepair Check(const HookReports& reports);

private:
    uint32_t m_nLastInputTime = 0;
    // The last check found input that no hook had reported (yet)...
    bool m_bUnreported = false;
    // ... and the hooks had reported input in the second before that check.
    bool m_bReportedBeforeUnreported = false;
    bool m_bReportedLast = false;
};

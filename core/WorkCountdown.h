// The work countdown: counts one work period of active use and says when a rest is due.
// Plain data and logic; the main window owns the clock and carries out each TickResult.
#pragma once

#include <string>

constexpr int WORK_PERIOD_SECONDS = 3600;
constexpr int ACTIVITY_CREDIT = 3;
constexpr int FINAL_COUNT_SECONDS = 20;
constexpr int DIGIT_ICON_SECONDS = 10;

// Seconds that may still be counted without new input. The input hooks store
// ACTIVITY_CREDIT into it; a counted tick above FINAL_COUNT_SECONDS spends one unit.
// Written only on the UI thread (hooks run there too), so it needs no lock.
extern int g_nActivityCredit;

enum BlinkAction {
    BLINK_NONE,
    BLINK_START,
    BLINK_STOP,
};

struct TickResult {
    bool bRestDue;
    std::string strCountdown; // empty when bRestDue
    BlinkAction eBlink;
    int nStartDigit; // digit to show before the blink timer starts, else -1
    // The countdown notice stands on the screen after this tick: with fewer than
    // FINAL_COUNT_SECONDS left (from the tick that starts the blink), whether the blink timer
    // runs or not; never with the rest due, nor above.
    bool bShowNotice;
};

class CWorkCountdown {
public:
    void Restart() { m_nRemainSeconds = WORK_PERIOD_SECONDS; }
    TickResult Tick(bool bBlinkTimerRunning);
    bool IsRestDue() const { return m_nRemainSeconds < 1; }
    int GetRemainSeconds() const { return m_nRemainSeconds; }

private:
    int m_nRemainSeconds = WORK_PERIOD_SECONDS;
};

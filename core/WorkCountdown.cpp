#include "WorkCountdown.h"

#include "CountdownText.h"

int g_nActivityCredit = 0;

TickResult CWorkCountdown::Tick(bool bBlinkTimerRunning) {
    const int r = m_nRemainSeconds;
    if (r <= FINAL_COUNT_SECONDS) {
        m_nRemainSeconds = r - 1;
    } else if (g_nActivityCredit > 0) {
        m_nRemainSeconds = r - 1;
        --g_nActivityCredit;
    }

    if (IsRestDue())
        return TickResult{true, std::string(), BLINK_NONE, -1, false};

    const int nNew = m_nRemainSeconds;
    TickResult result{false, FormatCountdown(nNew), BLINK_NONE, -1, nNew < FINAL_COUNT_SECONDS};
    if (nNew < FINAL_COUNT_SECONDS && !bBlinkTimerRunning) {
        result.eBlink = BLINK_START;
        if (nNew < DIGIT_ICON_SECONDS)
            result.nStartDigit = nNew;
    } else if (nNew > FINAL_COUNT_SECONDS && bBlinkTimerRunning) {
        result.eBlink = BLINK_STOP;
    }
    return result;
}

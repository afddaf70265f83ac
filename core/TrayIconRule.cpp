#include "TrayIconRule.h"

#include "WorkCountdown.h"

TrayIconKind ChooseBlinkIcon(int nRemainSeconds, TrayIconKind eCurrent) {
    if (nRemainSeconds >= 0 && nRemainSeconds < DIGIT_ICON_SECONDS) {
        const TrayIconKind eDigit = DigitIconKind(nRemainSeconds);
        return eCurrent == eDigit ? TRAY_ICON_BLANK : eDigit;
    }
    if (nRemainSeconds >= DIGIT_ICON_SECONDS && nRemainSeconds <= FINAL_COUNT_SECONDS)
        return eCurrent == TRAY_ICON_NORMAL ? TRAY_ICON_BLANK : TRAY_ICON_NORMAL;
    return TRAY_ICON_NORMAL;
}

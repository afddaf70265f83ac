// Which icon the blinking tray shows next.
#pragma once

enum TrayIconKind {
    TRAY_ICON_NORMAL,
    TRAY_ICON_BLANK,
    TRAY_ICON_DIGIT_0,
    TRAY_ICON_DIGIT_1,
    TRAY_ICON_DIGIT_2,
    TRAY_ICON_DIGIT_3,
    TRAY_ICON_DIGIT_4,
    TRAY_ICON_DIGIT_5,
    TRAY_ICON_DIGIT_6,
    TRAY_ICON_DIGIT_7,
    TRAY_ICON_DIGIT_8,
    TRAY_ICON_DIGIT_9,
};

constexpr TrayIconKind DigitIconKind(int nDigit) {
    return static_cast<TrayIconKind>(TRAY_ICON_DIGIT_0 + nDigit);
}
// The digits follow each other without a gap: the tray takes digit n's icon at eKind - DIGIT_0.
static_assert(DigitIconKind(9) == TRAY_ICON_DIGIT_9, "the ten digit kinds are consecutive");

TrayIconKind ChooseBlinkIcon(int nRemainSeconds, TrayIconKind eCurrent);

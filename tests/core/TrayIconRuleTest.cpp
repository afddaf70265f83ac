#include "TrayIconRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const TrayIconKind NORMAL = TRAY_ICON_NORMAL;
const TrayIconKind BLANK = TRAY_ICON_BLANK;
constexpr TrayIconKind Digit(int n) { return DigitIconKind(n); }

std::string KindName(TrayIconKind eKind) {
    if (eKind == NORMAL)
        return "normal";
    if (eKind == BLANK)
        return "blank";
    return "digit " + std::to_string(eKind - TRAY_ICON_DIGIT_0);
}

// What the tray shows at one blink step: with nRemain seconds left and eShown in the tray, the
// next blink shows eNext. Written from what the user should see, not from the code: from 19 down
// to 10 seconds the program icon and an empty slot take turns, from 9 down to 1 and through the
// rest at 0 the digit of the remaining seconds and the empty slot; 20 is still a blink step of
// the program icon; outside these the program icon stays.
struct BlinkRow {
    int nRemain;
    TrayIconKind eShown;
    TrayIconKind eNext;
};

const BlinkRow kBlinkTable[] = {
    // The program icon and the empty slot in turn, 20 and 10 included; a digit left from
    // before gives way to the program icon.
    {20, NORMAL, BLANK},
    {20, BLANK, NORMAL},
    {19, NORMAL, BLANK},
    {19, BLANK, NORMAL},
    {15, NORMAL, BLANK},
    {15, BLANK, NORMAL},
    {15, Digit(3), NORMAL},
    {15, Digit(0), NORMAL},
    {10, NORMAL, BLANK},
    {10, BLANK, NORMAL},
    {10, Digit(9), NORMAL},
    // The digit of the remaining seconds and the empty slot in turn. When the second changes
    // while the old digit shows, the new digit follows at once: two lit steps in a row.
    {9, NORMAL, Digit(9)},
    {9, BLANK, Digit(9)},
    {9, Digit(9), BLANK},
    {5, Digit(5), BLANK},
    {5, BLANK, Digit(5)},
    {5, NORMAL, Digit(5)},
    {5, Digit(6), Digit(5)},
    {5, Digit(4), Digit(5)},
    {1, Digit(2), Digit(1)},
    {1, Digit(1), BLANK},
    // Through the rest: the digit 0 and the empty slot.
    {0, Digit(1), Digit(0)},
    {0, Digit(0), BLANK},
    {0, BLANK, Digit(0)},
    {0, NORMAL, Digit(0)},
    // Above the last 20 seconds (the restarted period among them) and below 0: the program
    // icon, whatever showed.
    {21, NORMAL, NORMAL},
    {21, BLANK, NORMAL},
    {21, Digit(0), NORMAL},
    {3600, BLANK, NORMAL},
    {3600, Digit(0), NORMAL},
    {3600, NORMAL, NORMAL},
    {-1, Digit(0), NORMAL},
    {-1, BLANK, NORMAL},
    {-1, NORMAL, NORMAL},
};

TEST(ChooseBlinkIconTest, FollowsTheBlinkTable) {
    for (const BlinkRow& row : kBlinkTable) {
        SCOPED_TRACE(std::to_string(row.nRemain) + " s left, " + KindName(row.eShown) + " shown");
        EXPECT_EQ(KindName(row.eNext), KindName(ChooseBlinkIcon(row.nRemain, row.eShown)));
    }
}

} // namespace

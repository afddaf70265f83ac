#include "TrayIconRule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<TrayIconKind> AllKinds() {
    std::vector<TrayIconKind> v{TRAY_ICON_NORMAL, TRAY_ICON_BLANK};
    for (int n = 0; n < 10; ++n)
        v.push_back(DigitIconKind(n));
    return v;
}

TrayIconKind Expected(int r, TrayIconKind cur) {
    if (r >= 0 && r <= 9)
        return cur == DigitIconKind(r) ? TRAY_ICON_BLANK : DigitIconKind(r);
    if (r >= 10 && r <= 20)
        return cur == TRAY_ICON_NORMAL ? TRAY_ICON_BLANK : TRAY_ICON_NORMAL;
    return TRAY_ICON_NORMAL;
}

TEST(ChooseBlinkIconTest, EveryKindAtTheBoundaries) {
    for (int r : {-1, 0, 5, 9, 10, 15, 20, 21, 3600})
        for (TrayIconKind k : AllKinds())
            EXPECT_EQ(Expected(r, k), ChooseBlinkIcon(r, k)) << "r=" << r << " kind=" << k;
}

TEST(ChooseBlinkIconTest, NamedCases) {
    EXPECT_EQ(TRAY_ICON_BLANK, ChooseBlinkIcon(5, TRAY_ICON_DIGIT_5));
    EXPECT_EQ(TRAY_ICON_DIGIT_5, ChooseBlinkIcon(5, TRAY_ICON_DIGIT_6));
    EXPECT_EQ(TRAY_ICON_DIGIT_5, ChooseBlinkIcon(5, TRAY_ICON_NORMAL));
    EXPECT_EQ(TRAY_ICON_DIGIT_0, ChooseBlinkIcon(0, TRAY_ICON_BLANK));
    EXPECT_EQ(TRAY_ICON_BLANK, ChooseBlinkIcon(15, TRAY_ICON_NORMAL));
    EXPECT_EQ(TRAY_ICON_NORMAL, ChooseBlinkIcon(15, TRAY_ICON_DIGIT_3));
    EXPECT_EQ(TRAY_ICON_BLANK, ChooseBlinkIcon(20, TRAY_ICON_NORMAL));
    EXPECT_EQ(TRAY_ICON_NORMAL, ChooseBlinkIcon(21, TRAY_ICON_BLANK));
    EXPECT_EQ(TRAY_ICON_NORMAL, ChooseBlinkIcon(-1, TRAY_ICON_DIGIT_0));
}

TEST(ChooseBlinkIconTest, DigitsAreConsecutive) {
    EXPECT_EQ(TRAY_ICON_DIGIT_9, DigitIconKind(9));
    EXPECT_EQ(TRAY_ICON_DIGIT_9, TRAY_ICON_DIGIT_0 + 9);
}

} // namespace

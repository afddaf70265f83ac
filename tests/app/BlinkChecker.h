// Follows the tray records of one program through the blinking of its icon and checks every
// record against the blink rule of the program's core (ChooseBlinkIcon, whose own test holds it
// against what a user sees): from 20 down to 10 remaining seconds the program icon and an empty
// slot take turns, below 10 the digit of the remaining seconds and the empty slot, and during the
// rest the digit 0 and the empty slot.
#pragma once

#include "TrayObserver.h"

#include <map>
#include <string>

// Icon kinds as the tests name them.
const int ICON_NORMAL = -2;
const int ICON_BLANK = -1;
// 0..9: the icon of that digit.

std::string IconKindName(int nKind);

class CBlinkChecker {
public:
    // Starts from the program's NIM_ADD, which carries the program icon and the first tooltip.
    explicit CBlinkChecker(const TrayRecord& add);

    // Checks the next NIM_MODIFY record of the program. Returns "" when it follows the rule,
    // else what is wrong.
    std::string Feed(const TrayRecord& record);

    // How many records showed this kind.
    int Seen(int nKind) const;
    // The observer's number for a digit's image, or -1 when the digit has not shown yet.
    int DigitIcon(int nDigit) const;

private:
    // The kind of an image already known, or nothing.
    bool KnownKind(int nIcon, int& nKind) const;
    bool Accept(int nIcon, int nExpected);

    int m_nNormal;
    std::map<int, int> m_mapDigit;
    std::map<int, int> m_mapSeen;
    std::wstring m_strLastTip;
    int m_nLastKind = ICON_NORMAL;
    // While the tooltip shows 1 second, the count may be at 1, at 0 (the rest: the tick that
    // ends the period changes no text) or back at 3600 (restarted, before the next tick).
    int m_nPhase = 0;
};

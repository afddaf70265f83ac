#include "BlinkChecker.h"

#include "Countdown.h"
#include "TrayIconRule.h"

namespace {

// Countdown values to try in turn while the tooltip shows 1 s: they give digit 1, digit 0 and, as
// 3600 lies outside both blinking ranges, the normal icon.
const int PHASES_AT_ONE[] = {1, 0, 3600};

TrayIconKind KindOf(int nKind) {
    if (nKind == ICON_NORMAL)
        return TRAY_ICON_NORMAL;
    if (nKind == ICON_BLANK)
        return TRAY_ICON_BLANK;
    return DigitIconKind(nKind);
}

int NumberOf(TrayIconKind eKind) {
    if (eKind == TRAY_ICON_NORMAL)
        return ICON_NORMAL;
    if (eKind == TRAY_ICON_BLANK)
        return ICON_BLANK;
    return eKind - TRAY_ICON_DIGIT_0;
}

// The icon that a blink step shows after nCurrent, with nRemain seconds left.
int NextBlinkIcon(int nRemain, int nCurrent) {
    return NumberOf(ChooseBlinkIcon(nRemain, KindOf(nCurrent)));
}

} // namespace

std::string IconKindName(int nKind) {
    if (nKind == ICON_NORMAL)
        return "normal";
    if (nKind == ICON_BLANK)
        return "blank";
    return "digit " + std::to_string(nKind);
}

CBlinkChecker::CBlinkChecker(const TrayRecord& add)
    : m_nNormal(add.nIcon), m_strLastTip(add.strTip) {}

bool CBlinkChecker::KnownKind(int nIcon, int& nKind) const {
    if (nIcon < 0) {
        nKind = ICON_BLANK;
        return true;
    }
    if (nIcon == m_nNormal) {
        nKind = ICON_NORMAL;
        return true;
    }
    for (const auto& digit : m_mapDigit)
        if (digit.second == nIcon) {
            nKind = digit.first;
            return true;
        }
    return false;
}

// A digit's image is learned the first time the rule asks for that digit; it must differ from
// every image seen before.
bool CBlinkChecker::Accept(int nIcon, int nExpected) {
    int nKind = 0;
    if (KnownKind(nIcon, nKind))
        return nKind == nExpected;
    // An unknown image can only be a digit not yet learned.
    if (nExpected < 0 || m_mapDigit.count(nExpected))
        return false;
    m_mapDigit[nExpected] = nIcon;
    return true;
}

std::string CBlinkChecker::Feed(const TrayRecord& record) {
    const int nRemain = ClockSeconds(record.strTip);
    std::string strError;
    if (record.strTip != m_strLastTip) {
        // A tick: the tooltip changes and the icon goes along as it was.
        int nKind = 0;
        if (!KnownKind(record.nIcon, nKind) || nKind != m_nLastKind)
            strError = "a tooltip update changed the icon from " + IconKindName(m_nLastKind);
        m_strLastTip = record.strTip;
        m_nPhase = 0;
    } else {
        // A blink step.
        const bool bAtOne = nRemain == 1;
        const int nPhases = bAtOne ? 3 : 1;
        bool bMatched = false;
        for (int nPhase = m_nPhase; nPhase < nPhases && !bMatched; ++nPhase) {
            const int nExpected = NextBlinkIcon(
                bAtOne ? PHASES_AT_ONE[nPhase] : (nRemain < 0 ? 3600 : nRemain), m_nLastKind);
            if (Accept(record.nIcon, nExpected)) {
                bMatched = true;
                m_nPhase = nPhase;
                m_nLastKind = nExpected;
            }
        }
        if (!bMatched)
            strError = "after " + IconKindName(m_nLastKind) + " with " + std::to_string(nRemain) +
                       " s left came an icon that the rule does not give";
    }
    if (strError.empty())
        ++m_mapSeen[m_nLastKind];
    else
        strError += " (tooltip countdown " + std::to_string(nRemain) + ")";
    return strError;
}

int CBlinkChecker::Seen(int nKind) const {
    auto it = m_mapSeen.find(nKind);
    return it == m_mapSeen.end() ? 0 : it->second;
}

int CBlinkChecker::DigitIcon(int nDigit) const {
    auto it = m_mapDigit.find(nDigit);
    return it == m_mapDigit.end() ? -1 : it->second;
}

#include "CountdownText.h"

#include <cstdio>

namespace {

// Hours, minutes and seconds of nSeconds into a format that takes them in that order.
std::string FormatClock(const char* pszFormat, int nSeconds) {
    // Room for any int: the longest text, of INT_MIN seconds, takes 19 bytes; nothing is cut.
    char sz[40];
    (void)std::snprintf(sz, sizeof sz, pszFormat, nSeconds / 3600, nSeconds % 3600 / 60,
                        nSeconds % 60);
    return sz;
}

} // namespace

std::string FormatCountdown(int nSeconds) { return FormatClock("%02d:%02d:%02d", nSeconds); }

std::string FormatElapsed(int nSeconds) { return FormatClock("%02d时%02d分%02d秒", nSeconds); }

std::string ComposeTitle(const std::string& strTitle, const std::string& strCountdown) {
    if (strCountdown.empty())
        return strTitle;
    return strTitle + " \n休息时间倒计时[" + strCountdown + "]";
}

std::string FitToField(const std::string& strText, std::size_t nFieldBytes) {
    if (nFieldBytes == 0)
        return std::string();
    const std::size_t nMax = nFieldBytes - 1;
    if (strText.size() <= nMax)
        return strText;
    std::size_t i = 0;
    while (i < strText.size()) {
        const unsigned char c = static_cast<unsigned char>(strText[i]);
        const std::size_t nChar = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        if (i + nChar > nMax)
            break;
        i += nChar;
    }
    return strText.substr(0, i);
}

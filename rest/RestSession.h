// The rest count: seconds of rest received so far and whether the rest may end.
#pragma once

#include <string>

constexpr int MIN_REST_SECONDS = 60;

// "hh时mm分ss秒" in code page 936; hours are not folded into days.
std::string FormatElapsed(int nSeconds);

class CRestSession {
public:
    std::string Tick() { return FormatElapsed(++m_nRestSeconds); }
    bool MayClose() const { return m_nRestSeconds >= MIN_REST_SECONDS; }
    int GetElapsedSeconds() const { return m_nRestSeconds; }

private:
    int m_nRestSeconds = 0;
};

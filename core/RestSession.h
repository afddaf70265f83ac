// The rest count: seconds of rest received so far and whether the rest may end. The twin of
// the work countdown; its text (FormatElapsed) stands beside the countdown's in CountdownText.h.
#pragma once

#include "CountdownText.h"

#include <string>

constexpr int MIN_REST_SECONDS = 60;

class CRestSession {
public:
    std::string Tick() { return FormatElapsed(++m_nRestSeconds); }
    bool MayClose() const { return m_nRestSeconds >= MIN_REST_SECONDS; }
    int GetElapsedSeconds() const { return m_nRestSeconds; }

private:
    int m_nRestSeconds = 0;
};

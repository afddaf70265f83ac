// Replacements for platform calls of the rest screen, put in place through this program's
// import table (CImportPatch) for the length of one test.
#pragma once

#include "ImportPatch.h"

#include <windows.h>

#include <vector>

struct CTimerRequest {
    HWND hWnd;
    UINT_PTR nIDEvent;
    UINT nElapse;
    TIMERPROC pfnTimer;
    DWORD nAtMs; // GetTickCount when it was asked for
};

// SetTimer, recorded. Stretched: the timer is made, but with the longest period there is, so
// that only the ticks a test posts are counted. Failing: no timer, SetTimer returns 0. AsAsked:
// the timer is made as asked, and only recorded.
class CTimerFault {
public:
    enum class Kind { Stretched, Failing, AsAsked };
    explicit CTimerFault(Kind eKind);
    ~CTimerFault();
    CTimerFault(const CTimerFault&) = delete;
    CTimerFault& operator=(const CTimerFault&) = delete;

    bool IsActive() const { return m_patch.IsActive(); }
    // Every SetTimer call made through the patched entry so far.
    std::vector<CTimerRequest> Requests() const;

private:
    CImportPatch m_patch;
};

// GetTickCount64 reads a clock that the test sets; it starts above 2^32 milliseconds, where a
// clock cut down to 32 bits would show.
class CFakeClock {
public:
    static constexpr ULONGLONG START_MS = 5000000000ULL;
    CFakeClock();
    ~CFakeClock();
    CFakeClock(const CFakeClock&) = delete;
    CFakeClock& operator=(const CFakeClock&) = delete;

    bool IsActive() const { return m_patch.IsActive(); }
    // Sets the clock to START_MS + ullMs.
    void SetElapsed(ULONGLONG ullMs);

private:
    CImportPatch m_patch;
};

// GetSystemMetrics gives the primary display the size cx x cy: a display turned on its side,
// which the test display (one mode) cannot give. Every other metric is the system's.
class CScreenSizeFault {
public:
    CScreenSizeFault(int cx, int cy);
    ~CScreenSizeFault();
    CScreenSizeFault(const CScreenSizeFault&) = delete;
    CScreenSizeFault& operator=(const CScreenSizeFault&) = delete;

    bool IsActive() const { return m_patch.IsActive(); }

private:
    CImportPatch m_patch;
};

// SetWindowsHookExW (the rest screen's) fails for low-level keyboard hooks and works for every
// other kind.
class CKeyboardHookFault {
public:
    CKeyboardHookFault();
    ~CKeyboardHookFault();
    CKeyboardHookFault(const CKeyboardHookFault&) = delete;
    CKeyboardHookFault& operator=(const CKeyboardHookFault&) = delete;

    bool IsActive() const { return m_patch.IsActive(); }
    int RefusedCalls() const;

private:
    CImportPatch m_patch;
};

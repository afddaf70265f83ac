// What the main window asks of the platform, seen and steered by the test program: SetTimer,
// KillTimer, SetWindowsHookExW and Shell_NotifyIconW go through this program's import table,
// where they are swapped for the life of a CWindowPlatform. Every timer is made with the longest
// period there is (so only the ticks a test posts count), a chosen timer can be refused, hooks
// are installed for real and counted (a chosen one can be refused), and the tray calls are
// recorded instead of reaching the shell.
#pragma once

#include "ImportPatch.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

struct CTimerCall {
    HWND hWnd;
    bool bKill;
    UINT_PTR nIDEvent;
    bool bDone; // SetTimer: a timer was made; KillTimer: one was destroyed
};

struct CTrayCall {
    DWORD dwMessage;
    DWORD cbSize; // the record's size as the program gave it
    HICON hIcon;
    std::wstring strTip;
};

struct CHookCall {
    int idHook;
    HOOKPROC pfn;
    HHOOK hHook;
};

class CWindowPlatform {
public:
    CWindowPlatform();
    CWindowPlatform(const CWindowPlatform&) = delete;
    CWindowPlatform& operator=(const CWindowPlatform&) = delete;
    bool IsActive() const;

    // The next nTimes SetTimer calls for timer nIDEvent of hWnd (null: of any window) make no
    // timer and return 0.
    static void Refuse(HWND hWnd, UINT_PTR nIDEvent, int nTimes);
    // The next nTimes SetWindowsHookExW calls for a hook of type idHook with procedure pfn
    // install nothing and return null.
    static void RefuseHook(int idHook, HOOKPROC pfn, int nTimes);
    static std::vector<CTimerCall> TimerCalls(size_t nFrom = 0);
    static std::vector<CTrayCall> TrayCalls(size_t nFrom = 0);
    static std::vector<CHookCall> HookCalls(size_t nFrom = 0);

private:
    CImportPatch m_setTimer;
    CImportPatch m_killTimer;
    CImportPatch m_hook;
    CImportPatch m_tray;
};

// An icon of this program's resources.
HICON OwnIcon(int nId);

// The SetTimer calls for one timer of one window.
std::vector<CTimerCall> SetTimerCalls(const std::vector<CTimerCall>& vecCalls, HWND hWnd,
                                      UINT_PTR nId);

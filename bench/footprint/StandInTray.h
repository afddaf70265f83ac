// A stand-in for the shell's tray window, for measurements: a hidden topmost window of class
// Shell_TrayWnd on a thread of its own. Wine 8's Shell_NotifyIcon sends each call to the first
// such window as WM_COPYDATA and takes its answer as the call's result, so the stand-in sees
// every call of every program and decides when each call returns. It hands each call on to
// the real tray window (found when it starts), so the icons still show, and answers what the
// real one answered.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct StandInCall {
    DWORD nMessage = 0;    // NIM_ADD, NIM_MODIFY, NIM_DELETE, ...
    std::string strTip;    // as the program gave it (code page 936)
    double msReceived = 0; // since the stand-in started
    double msAnswered = 0;
    LRESULT nResult = 0;
};

class CStandInTray {
public:
    // bForward: hand each call on to the real tray window; otherwise answer TRUE at once.
    explicit CStandInTray(bool bForward);
    ~CStandInTray();
    CStandInTray(const CStandInTray&) = delete;
    CStandInTray& operator=(const CStandInTray&) = delete;

    bool IsUp() const { return m_hWnd != nullptr; }
    // From now on, for nSeconds, each call that arrives is answered only nDelayMs later.
    void AnswerLate(int nDelayMs, int nSeconds);
    // Milliseconds since the stand-in started (the clock of StandInCall).
    double Now() const;
    std::vector<StandInCall> Calls() const;

private:
    void Run();
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM wParam, const COPYDATASTRUCT& cds);

    const bool m_bForward;
    LARGE_INTEGER m_tStart{};
    HWND m_hWnd = nullptr;
    HWND m_hShellTray = nullptr;
    HANDLE m_hReady = nullptr;
    mutable std::mutex m_mutex;
    std::vector<StandInCall> m_vecCalls;
    double m_msLateUntil = 0;
    int m_nDelayMs = 0;
    std::thread m_thread;
};

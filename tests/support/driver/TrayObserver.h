// Stands in for the shell's tray window: watches every Shell_NotifyIcon call of the programs
// under test, and answers each as the shell would, late when asked to; and counts the icons
// that the notification area shows.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One Shell_NotifyIcon call as the shell received it.
struct TrayRecord {
    DWORD nMessage = 0; // NIM_ADD, NIM_MODIFY or NIM_DELETE
    HWND hWnd = nullptr;
    UINT nId = 0;
    UINT nFlags = 0;
    UINT nCallbackMessage = 0;
    std::wstring strTip; // UTF-16, as the shell got it
    // The icon's image, numbered by the observer in order of first appearance; -1: no icon.
    // Icon handles do not cross processes: Wine sends the image (size, depth and the bits of
    // mask and colour), so equal numbers stand for equal icons.
    int nIcon = -1;
    ULONGLONG nTimeMs = 0;     // when the call came (GetTickCount64)
    ULONGLONG nAnsweredMs = 0; // when the observer returned from it
    bool bAnswer = true;       // what the call returned to the program (true until it returned)
};

// The observer is a hidden topmost window of class Shell_TrayWnd on a thread of its own. Wine's
// Shell_NotifyIcon sends each call to the first such window as WM_COPYDATA and waits for its
// answer, so the observer sees them all and decides when each returns; it hands each on to the
// real notification area, which keeps working as before, and answers what that answered (which
// its record then holds).
// This depends on Wine 8's private record layout (see TrayObserver.cpp): a record that does not
// match it is not taken but reported by LayoutError(), which every test checks.
class CTrayObserver {
public:
    CTrayObserver();
    ~CTrayObserver();
    CTrayObserver(const CTrayObserver&) = delete;
    CTrayObserver& operator=(const CTrayObserver&) = delete;

    // False when its window could not be made: then it sees nothing.
    bool IsUp() const { return m_hWnd != nullptr; }

    // From now on the observer plays the shell itself: each call is answered by fnAnswer (on
    // the observer's thread) and not handed on. The notification area then shows nothing.
    void AnswerCalls(std::function<bool(const TrayRecord&)> fnAnswer);
    // From now on, for nForMs, each call that comes is answered only nDelayMs later: a busy
    // shell, for whose answer the program waits in its call.
    void AnswerLate(DWORD nDelayMs, DWORD nForMs);

    // Records from index nFrom on, in the order the calls came.
    std::vector<TrayRecord> RecordsFrom(size_t nFrom = 0) const;
    size_t Count() const;
    // The image behind an icon number, as Wine sent it.
    std::string Image(int nIcon) const;
    // Empty while every record matched the layout this observer knows.
    std::string LayoutError() const;

private:
    void Run();
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(HWND hWnd, WPARAM wParam, const COPYDATASTRUCT& cds);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<TrayRecord> m_vecRecords;
    std::vector<std::string> m_vecImages;
    std::string m_strLayoutError;
    std::function<bool(const TrayRecord&)> m_fnAnswer;
    DWORD m_nDelayMs = 0;
    ULONGLONG m_nLateUntilMs = 0;
    HWND m_hWnd = nullptr;
    HWND m_hShellTray = nullptr;
    bool m_bReady = false;
    std::thread m_thread;
};

// Icons that Wine's X11 driver shows now: children of class __winex11_tray_icon of its
// __winex11_standalone_tray window.
int CountTrayIcons();

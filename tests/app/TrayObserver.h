// Watches every Shell_NotifyIcon call of the programs under test, and counts the icons that the
// notification area shows.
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
    ULONGLONG nTimeMs = 0;
    bool bAnswer = true; // what the call returned to the program
};

// The observer is a hidden topmost window of class Shell_TrayWnd on a thread of its own. Wine's
// Shell_NotifyIcon sends each call to the first such window as WM_COPYDATA, so the observer sees
// them all; it hands each on to the real notification area, which keeps working as before.
// This depends on Wine 8's private record layout (see TrayObserver.cpp): a record that does not
// match it is not taken but reported by LayoutError(), which every test checks.
class CTrayObserver {
public:
    CTrayObserver();
    ~CTrayObserver();
    CTrayObserver(const CTrayObserver&) = delete;
    CTrayObserver& operator=(const CTrayObserver&) = delete;

    // From now on the observer plays the shell itself: each call is answered by fnAnswer (on
    // the observer's thread) and not handed on. The notification area then shows nothing.
    void AnswerCalls(std::function<bool(const TrayRecord&)> fnAnswer);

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
    HWND m_hWnd = nullptr;
    HWND m_hShellTray = nullptr;
    bool m_bReady = false;
    std::thread m_thread;
};

// Icons that Wine's X11 driver shows now: children of class __winex11_tray_icon of its
// __winex11_standalone_tray window.
int CountTrayIcons();

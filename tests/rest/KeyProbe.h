// Where keys can go, seen from a thread of the test's own: a small focused window that counts
// the key-down messages it receives, and a low-level keyboard hook that counts every keyboard
// event it is called for. Both exist before any rest screen, so that the rest screen's hook is
// installed after (and is called before) the probe's.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

class CKeyProbe {
public:
    CKeyProbe();
    ~CKeyProbe();
    CKeyProbe(const CKeyProbe&) = delete;
    CKeyProbe& operator=(const CKeyProbe&) = delete;

    bool IsReady() const { return m_hWnd && m_hHook; }
    HWND Window() const { return m_hWnd; }
    // Makes the probe window the foreground window with the keyboard focus (from its thread).
    bool TakeFocus() const;

    int WindowKeyDowns() const { return m_nWindowKeyDowns.load(); }
    int HookEvents() const { return m_nHookEvents.load(); }

private:
    void Run(HANDLE hReady);
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    HHOOK m_hHook = nullptr;
    DWORD m_dwThread = 0;
    std::thread m_thread;
    std::atomic<int> m_nWindowKeyDowns{0};
    std::atomic<int> m_nHookEvents{0};
};

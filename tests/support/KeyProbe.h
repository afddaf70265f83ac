// Where keys can go, seen from a thread of the test's own: a small window that counts the
// key-down messages reaching it while it has the focus (and the clicks on it), and a low-level
// keyboard hook that counts every keyboard event it is called for. Made before a window that
// installs a keyboard hook of its own (the rest screen), the probe's hook is called after that one:
// a key swallowed there reaches neither the probe's window nor its hook.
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
    // Makes the probe the foreground window with the keyboard focus (done on its thread).
    bool TakeFocus() const;

    // Moves the probe's window to rc, in screen coordinates (a window under another's place).
    bool MoveTo(const RECT& rc) const;

    int WindowKeyDowns() const { return m_nWindowKeyDowns.load(); }
    // Presses of the left mouse button on the probe's window.
    int WindowClicks() const { return m_nWindowClicks.load(); }
    int HookEvents() const { return m_nHookEvents.load(); }
    // Presses nVirtualKey and tells whether its key-down reached the probe's window. SendInput
    // returns once the low-level hooks have decided, so the key is queued by then or never will
    // be; the wait only lets the probe's thread take it.
    bool KeyArrives(WORD nVirtualKey, DWORD nWaitMs = 1000) const;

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
    std::atomic<int> m_nWindowClicks{0};
    std::atomic<WPARAM> m_nLastKey{0};
};

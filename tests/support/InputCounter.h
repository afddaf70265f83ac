// Low-level keyboard and mouse hooks of the test's own, on a thread of their own, that count the
// events they are called for and pass each on. The system calls the hook installed last first:
// made before a program installs a hook of its own, the counter sees only what that hook lets
// through (as another program's hooks would); made after it, the counter sees every event that
// arrives, before that hook decides about it.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

class CInputCounter {
public:
    CInputCounter();
    ~CInputCounter();
    CInputCounter(const CInputCounter&) = delete;
    CInputCounter& operator=(const CInputCounter&) = delete;

    bool IsReady() const { return m_hKeyboardHook && m_hMouseHook; }
    int KeyEvents() const { return m_nKeyEvents.load(); }
    int MouseEvents() const { return m_nMouseEvents.load(); }

private:
    void Run(HANDLE hReady);
    static LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MouseProc(int nCode, WPARAM wParam, LPARAM lParam);

    HHOOK m_hKeyboardHook = nullptr;
    HHOOK m_hMouseHook = nullptr;
    DWORD m_dwThread = 0;
    std::thread m_thread;
    std::atomic<int> m_nKeyEvents{0};
    std::atomic<int> m_nMouseEvents{0};
};

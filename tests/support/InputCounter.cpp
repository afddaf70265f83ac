#include "InputCounter.h"

namespace {

// The hook procedures have no context argument, but run on the thread that installed them.
thread_local std::atomic<int>* t_pKeyEvents = nullptr;
thread_local std::atomic<int>* t_pMouseEvents = nullptr;

} // namespace

CInputCounter::CInputCounter() {
    HANDLE hReady = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this, hReady] { Run(hReady); });
    ::WaitForSingleObject(hReady, 10000);
    ::CloseHandle(hReady);
}

CInputCounter::~CInputCounter() {
    ::PostThreadMessageW(m_dwThread, WM_QUIT, 0, 0);
    m_thread.join();
}

void CInputCounter::Run(HANDLE hReady) {
    m_dwThread = ::GetCurrentThreadId();
    t_pKeyEvents = &m_nKeyEvents;
    t_pMouseEvents = &m_nMouseEvents;
    m_hKeyboardHook =
        ::SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardProc, ::GetModuleHandleW(nullptr), 0);
    m_hMouseHook = ::SetWindowsHookExW(WH_MOUSE_LL, MouseProc, ::GetModuleHandleW(nullptr), 0);
    MSG msg;
    // The queue exists before the creator is told to go on, so WM_QUIT cannot get lost.
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    ::SetEvent(hReady);
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&msg);
    ::UnhookWindowsHookEx(m_hMouseHook);
    ::UnhookWindowsHookEx(m_hKeyboardHook);
}

LRESULT CALLBACK CInputCounter::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && t_pKeyEvents)
        ++*t_pKeyEvents;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK CInputCounter::MouseProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && t_pMouseEvents)
        ++*t_pMouseEvents;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

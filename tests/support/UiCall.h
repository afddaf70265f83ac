// Code run on a user-interface thread for a driver thread: between two of the messages that
// thread takes from its queue, in whatever loop it runs then (a modal run, a message box, a
// menu, a pump after the run). A call also serves as a round trip behind everything posted to
// that thread before it.
#pragma once

#include <windows.h>

#include <functional>

class CUiCallHook {
public:
    // Watches the messages dwUiThread takes, for the life of the object.
    explicit CUiCallHook(DWORD dwUiThread);
    ~CUiCallHook();
    CUiCallHook(const CUiCallHook&) = delete;
    CUiCallHook& operator=(const CUiCallHook&) = delete;

    bool IsActive() const { return m_hHook != nullptr; }

private:
    HHOOK m_hHook;
};

// Runs fn on dwUiThread, which a CUiCallHook watches, and waits (without pumping) until it has
// run. False when it did not run within dwMs.
bool CallOnUiThread(DWORD dwUiThread, const std::function<void()>& fn, DWORD dwMs);

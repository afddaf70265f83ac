/*
 * Waits in short steps against a GetTickCount limit, or on a handle, with or without dispatching
 * the calling thread's messages. The pumping waits share PumpPending, which empties the queue
 * without blocking; PollUntil sleeps between looks. When time runs out the condition is tested
 * once more, so a result that arrives right at the limit still counts.
 */
#include "Wait.h"

namespace {

const DWORD POLL_MS = 5;

// The unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and a
// present 0x10 give 0x20, 32 ms.
bool Waited(DWORD nStart, DWORD nTimeoutMs) {
    return nTimeoutMs != INFINITE && ::GetTickCount() - nStart >= nTimeoutMs;
}

} // namespace

bool PollUntil(const std::function<bool()>& pred, DWORD nTimeoutMs) {
    const DWORD nStart = ::GetTickCount();
    while (!pred()) {
        if (Waited(nStart, nTimeoutMs))
            return pred();
        ::Sleep(POLL_MS);
    }
    return true;
}

bool PumpUntil(const std::function<bool()>& pred, DWORD nTimeoutMs) {
    const DWORD nStart = ::GetTickCount();
    for (;;) {
        PumpPending();
        if (pred())
            return true;
        if (Waited(nStart, nTimeoutMs))
            return pred();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, POLL_MS, QS_ALLINPUT);
    }
}

void PumpPending() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void PumpUntilSignaled(HANDLE hObject, DWORD nWake) {
    while (::MsgWaitForMultipleObjects(1, &hObject, FALSE, INFINITE, nWake) != WAIT_OBJECT_0) {
        if (nWake == QS_SENDMESSAGE) {
            // Peeking serves the sent messages and leaves the posted ones where they are.
            MSG msg;
            ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } else {
            PumpPending();
        }
    }
}

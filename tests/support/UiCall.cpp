#include "UiCall.h"

#include "Wait.h"

#include <atomic>
#include <memory>

namespace {

struct CUiCall {
    std::function<void()> fn;
    std::atomic<bool> bDone{false};
};

const UINT g_msgUiCall = ::RegisterWindowMessageA("SomnavelTest.UiCall");

LRESULT CALLBACK UiCallProc(int nCode, WPARAM wParam, LPARAM lParam) {
    auto* pMsg = reinterpret_cast<MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && pMsg->message == g_msgUiCall) {
        auto* pCall = reinterpret_cast<std::shared_ptr<CUiCall>*>(pMsg->lParam);
        (*pCall)->fn();
        (*pCall)->bDone = true;
        delete pCall;
        pMsg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

CUiCallHook::CUiCallHook(DWORD dwUiThread)
    : m_hHook(::SetWindowsHookExA(WH_GETMESSAGE, UiCallProc, nullptr, dwUiThread)) {}

CUiCallHook::~CUiCallHook() {
    if (m_hHook)
        ::UnhookWindowsHookEx(m_hHook);
}

bool CallOnUiThread(DWORD dwUiThread, const std::function<void()>& fn, DWORD dwMs) {
    auto call = std::make_shared<CUiCall>();
    call->fn = fn;
    // The hook owns the extra reference once the message is posted; a call that never runs
    // (a thread that stopped taking messages) leaks it rather than leaving it dangling.
    auto* pRef = new std::shared_ptr<CUiCall>(call);
    if (!::PostThreadMessageA(dwUiThread, g_msgUiCall, 0, reinterpret_cast<LPARAM>(pRef))) {
        delete pRef;
        return false;
    }
    return PollUntil([&] { return call->bDone.load(); }, dwMs);
}

#include "ModalDriver.h"

#include "ClassLibTestIds.h"
#include "Win32Test.h"

#include <gtest/gtest.h>

namespace {

const UINT WM_UI_CALL = WM_APP + 0x3F00;
const DWORD RUN_END_GRACE_MS = 5000;

LRESULT CALLBACK UiWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_UI_CALL)
        return (*reinterpret_cast<const std::function<LRESULT()>*>(lParam))();
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

DWORD g_dwUiThread = 0;
HWND g_hUiWnd = nullptr;

// A message-only window of the window thread, made on its first use there.
void EnsureUiWindow() {
    if (g_hUiWnd)
        return;
    g_hUiWnd = ::CreateWindowExA(0, TestWindowClass("SomnavelTestUiCall", UiWndProc), "", 0, 0, 0,
                                 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    g_dwUiThread = ::GetCurrentThreadId();
}

struct CDriverContext {
    const std::function<void()>* pDrive;
    HANDLE hRunOver;
};

// Destroys the thread's dialogs, the recording ones included: the way out of a run left open.
BOOL CALLBACK DestroyDialogProc(HWND hWnd, LPARAM) {
    const std::string strClass = ClassNameOf(hWnd);
    if (strClass == "#32770" || strClass == RECORDER_CLASS)
        ::DestroyWindow(hWnd);
    return TRUE;
}

DWORD WINAPI DriverMain(void* pParam) {
    auto* pContext = static_cast<CDriverContext*>(pParam);
    (*pContext->pDrive)();
    // Nested runs take one round each.
    for (int nRound = 0; nRound < 4; ++nRound) {
        if (::WaitForSingleObject(pContext->hRunOver, RUN_END_GRACE_MS) == WAIT_OBJECT_0)
            return 0;
        ADD_FAILURE() << "the modal run was still open after the driver had finished";
        OnUi([] {
            ::EnumThreadWindows(::GetCurrentThreadId(), DestroyDialogProc, 0);
            // Wakes the loop, which then finds its window gone.
            ::PostThreadMessageA(::GetCurrentThreadId(), WM_NULL, 0, 0);
            return LRESULT{0};
        });
    }
    return 0;
}

} // namespace

LRESULT OnUi(const std::function<LRESULT()>& fn) {
    if (::GetCurrentThreadId() == g_dwUiThread)
        return fn();
    return ::SendMessageA(g_hUiWnd, WM_UI_CALL, 0, reinterpret_cast<LPARAM>(&fn));
}

INT_PTR RunModal(CDialog& dlg, const std::function<void()>& drive) {
    EnsureUiWindow();
    CDriverContext context{&drive, ::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    HANDLE hThread = ::CreateThread(nullptr, 0, DriverMain, &context, 0, nullptr);
    const INT_PTR nResult = dlg.DoModal();
    ::SetEvent(context.hRunOver);
    // The driver's OnUi calls are sent messages: served while it finishes.
    PumpUntilSignaled(hThread, QS_SENDMESSAGE);
    ::CloseHandle(hThread);
    ::CloseHandle(context.hRunOver);
    // What is left in the queue is dispatched, so that one test's messages never reach the next.
    PumpPending();
    return nResult;
}

HWND DialogWindow(const CWnd& wnd) {
    return reinterpret_cast<HWND>(OnUi([&] { return reinterpret_cast<LRESULT>(wnd.m_hWnd); }));
}

HWND WaitForShownWindow(const CWnd& wnd) {
    HWND hWnd = nullptr;
    const bool bShown = PollUntil([&] {
        hWnd = DialogWindow(wnd);
        return hWnd && OnUi([&] { return LRESULT{::IsWindowVisible(hWnd)}; });
    });
    return bShown ? hWnd : nullptr;
}

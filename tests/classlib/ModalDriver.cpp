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
    WNDCLASSA wc{};
    wc.lpfnWndProc = UiWndProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "SomnavelTestUiCall";
    ::RegisterClassA(&wc);
    g_hUiWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 wc.hInstance, nullptr);
    g_dwUiThread = ::GetCurrentThreadId();
}

struct CDriverContext {
    const std::function<void()>* pDrive;
    HANDLE hRunOver;
};

// Destroys the thread's dialogs, the recording ones included: the way out of a run left open.
BOOL CALLBACK DestroyDialogProc(HWND hWnd, LPARAM) {
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (lstrcmpA(szClass, "#32770") == 0 || lstrcmpA(szClass, RECORDER_CLASS) == 0)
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

// Waits for a thread while serving the messages that it sends to this one.
void JoinServing(HANDLE hThread) {
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_SENDMESSAGE) !=
           WAIT_OBJECT_0) {
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// Dispatches what is left in the queue, so that one test's messages never reach the next.
void DrainQueue() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

} // namespace

LRESULT OnUi(const std::function<LRESULT()>& fn) {
    if (::GetCurrentThreadId() == g_dwUiThread)
        return fn();
    return ::SendMessageA(g_hUiWnd, WM_UI_CALL, 0, reinterpret_cast<LPARAM>(&fn));
}

bool WaitUntil(const std::function<bool()>& pred) {
    for (int i = 0; i < 500; ++i) {
        if (pred())
            return true;
        ::Sleep(10);
    }
    return pred();
}

INT_PTR RunModal(CDialog& dlg, const std::function<void()>& drive) {
    EnsureUiWindow();
    CDriverContext context{&drive, ::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    HANDLE hThread = ::CreateThread(nullptr, 0, DriverMain, &context, 0, nullptr);
    const INT_PTR nResult = dlg.DoModal();
    ::SetEvent(context.hRunOver);
    JoinServing(hThread);
    ::CloseHandle(hThread);
    ::CloseHandle(context.hRunOver);
    DrainQueue();
    return nResult;
}

bool PumpUntil(const std::function<bool()>& pred) {
    EnsureUiWindow();
    const DWORD dwStart = ::GetTickCount();
    while (!pred()) {
        if (::GetTickCount() - dwStart > 5000)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        DrainQueue();
    }
    return true;
}

HWND DialogWindow(const CWnd& wnd) {
    return reinterpret_cast<HWND>(OnUi([&] { return reinterpret_cast<LRESULT>(wnd.m_hWnd); }));
}

HWND WaitForShownWindow(const CWnd& wnd) {
    HWND hWnd = nullptr;
    const bool bShown = WaitUntil([&] {
        hWnd = DialogWindow(wnd);
        return hWnd && OnUi([&] { return LRESULT{::IsWindowVisible(hWnd)}; });
    });
    return bShown ? hWnd : nullptr;
}

#include "KeyProbe.h"

#include "Wait.h"
#include "Win32Test.h"

namespace {

const UINT WM_PROBE_FOCUS = WM_APP + 1;
// The hook procedure has no context argument; one probe exists at a time.
CKeyProbe* g_pProbe = nullptr;

} // namespace

CKeyProbe::CKeyProbe() {
    g_pProbe = this;
    HANDLE hReady = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this, hReady] { Run(hReady); });
    ::WaitForSingleObject(hReady, 10000);
    ::CloseHandle(hReady);
}

CKeyProbe::~CKeyProbe() {
    ::PostThreadMessageA(m_dwThread, WM_QUIT, 0, 0);
    m_thread.join();
    g_pProbe = nullptr;
}

void CKeyProbe::Run(HANDLE hReady) {
    m_dwThread = ::GetCurrentThreadId();
    const char* pszClass = TestWindowClass("SomnavelTestKeyProbe", WndProc);
    // Away from the parked pointer (bottom right) and from the windows under test.
    m_hWnd = ::CreateWindowExA(0, pszClass, "key probe", WS_POPUP | WS_VISIBLE, 560, 420, 120, 60,
                               nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    m_hHook = ::SetWindowsHookExA(WH_KEYBOARD_LL, HookProc, ::GetModuleHandleA(nullptr), 0);
    MSG msg;
    // The queue exists before the creator is told to go on, so WM_QUIT cannot get lost.
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    ::SetEvent(hReady);
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::UnhookWindowsHookEx(m_hHook);
    ::DestroyWindow(m_hWnd);
}

bool CKeyProbe::TakeFocus() const {
    if (!::SendMessageA(m_hWnd, WM_PROBE_FOCUS, 0, 0))
        return false;
    return PollUntil([this] { return ::GetForegroundWindow() == m_hWnd; }, 2000);
}

bool CKeyProbe::MoveTo(const RECT& rc) const {
    return ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                          SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

bool CKeyProbe::KeyArrives(WORD nVirtualKey, DWORD nWaitMs) const {
    const int nBefore = WindowKeyDowns();
    PressKey(nVirtualKey);
    return PollUntil([&] { return WindowKeyDowns() > nBefore && m_nLastKey.load() == nVirtualKey; },
                     nWaitMs);
}

LRESULT CALLBACK CKeyProbe::WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (g_pProbe) {
            g_pProbe->m_nLastKey = wParam;
            ++g_pProbe->m_nWindowKeyDowns;
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (g_pProbe)
            ++g_pProbe->m_nWindowClicks;
        return 0;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return 0; // no menu mode from a stray Alt
    case WM_PROBE_FOCUS:
        ::SetForegroundWindow(hWnd);
        ::SetFocus(hWnd);
        return ::GetFocus() == hWnd;
    default:
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
}

LRESULT CALLBACK CKeyProbe::HookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && g_pProbe)
        ++g_pProbe->m_nHookEvents;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

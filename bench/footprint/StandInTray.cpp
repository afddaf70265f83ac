/*
 * Takes the place of the shell's tray window for the notification-icon calls of programs and
 * records each call. The constructor starts a thread that looks up the real tray window, creates
 * its own window and runs a message loop. There WindowProc hands WM_COPYDATA to OnCopyData, which
 * may wait, may pass the call on, and then stores the record. The mutex guards the records and the
 * delay settings, which other threads reach through Calls and AnswerLate.
 */
#include "StandInTray.h"

#include "ProgramDrive.h"

#include <algorithm>

namespace {

const char kShellTray[] = "Shell_TrayWnd";

// Wine 8's private record behind Shell_NotifyIcon starts with the owner (4 bytes), the id, the
// flags and the callback message, then the tooltip as 128 UTF-16 characters at byte 16.
constexpr size_t TIP_OFFSET = 16;
constexpr size_t TIP_CHARS = 128;

BOOL CALLBACK FindShellTray(HWND hWnd, LPARAM lParam) {
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    char szClass[32] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (nProcessId != ::GetCurrentProcessId() && std::string(szClass) == kShellTray) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

CStandInTray::CStandInTray(bool bForward) : m_bForward(bForward) {
    ::QueryPerformanceCounter(&m_tStart);
    m_hReady = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Started after m_tStart and m_hReady are set, as Run and Now use them. Run signals the event
    // even when no window was made, so the wait below ends either way.
    m_thread = std::thread(&CStandInTray::Run, this);
    ::WaitForSingleObject(m_hReady, INFINITE);
}

CStandInTray::~CStandInTray() {
    // Posted rather than destroyed here: a window can be destroyed only by the thread that created
    // it. Without a window, Run has returned by itself and the join needs no message.
    if (m_hWnd)
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    m_thread.join();
    ::CloseHandle(m_hReady);
}

void CStandInTray::Run() {
    ::EnumWindows(FindShellTray, reinterpret_cast<LPARAM>(&m_hShellTray));
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kShellTray;
    ::RegisterClassA(&wc);
    // Topmost and made later than the shell's: Wine's search for the first Shell_TrayWnd finds
    // this one.
    m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kShellTray, "", WS_POPUP, 0, 0, 0,
                               0, nullptr, nullptr, wc.hInstance, this);
    ::SetEvent(m_hReady);
    if (!m_hWnd)
        return;
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&msg);
}

LRESULT CALLBACK CStandInTray::WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_NCCREATE)
        ::SetWindowLongPtrA(
            hWnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* pThis = reinterpret_cast<CStandInTray*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    switch (nMsg) {
    case WM_COPYDATA:
        return pThis ? pThis->OnCopyData(wParam, *reinterpret_cast<COPYDATASTRUCT*>(lParam))
                     : FALSE;
    case WM_CLOSE:
        ::DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
}

LRESULT CStandInTray::OnCopyData(WPARAM wParam, const COPYDATASTRUCT& cds) {
    StandInCall call;
    call.nMessage = static_cast<DWORD>(cds.dwData);
    call.msReceived = Now();
    // The tooltip needs 16 + 128 * 2 = 272 bytes; a shorter record is still logged, with strTip
    // empty.
    if (cds.cbData >= TIP_OFFSET + TIP_CHARS * sizeof(WCHAR)) {
        WCHAR szTip[TIP_CHARS + 1] = {};
        std::copy_n(
            reinterpret_cast<const WCHAR*>(static_cast<const char*>(cds.lpData) + TIP_OFFSET),
            TIP_CHARS, szTip);
        char sz[TIP_CHARS * 2 + 1] = "";
        ::WideCharToMultiByte(936, 0, szTip, -1, sz, sizeof sz, nullptr, nullptr);
        call.strTip = sz;
    }
    int nDelayMs = 0;
    {
        // Held only to read the settings: while SendMessageTimeout below waits, this thread can
        // take another sent WM_COPYDATA and enter this method again, which would deadlock on a
        // held mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (call.msReceived < m_msLateUntil)
            nDelayMs = m_nDelayMs;
    }
    // A busy shell: the caller waits in its SendMessage until this returns.
    if (nDelayMs > 0)
        ::Sleep(static_cast<DWORD>(nDelayMs));
    DWORD_PTR nResult = TRUE;
    if (m_bForward && m_hShellTray && ::IsWindow(m_hShellTray)) {
        COPYDATASTRUCT cdsOn = cds;
        ::SendMessageTimeoutA(m_hShellTray, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&cdsOn),
                              SMTO_ABORTIFHUNG, 5000, &nResult);
    }
    call.nResult = static_cast<LRESULT>(nResult);
    call.msAnswered = Now();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vecCalls.push_back(call);
    return call.nResult;
}

void CStandInTray::AnswerLate(int nDelayMs, int nSeconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nDelayMs = nDelayMs;
    // Arrival decides: AnswerLate(200, 5) at 1000 ms delays a call received at 5999 by 200 ms, but
    // not one received at 6000. A later AnswerLate replaces both settings.
    m_msLateUntil = Now() + nSeconds * 1000.0;
}

double CStandInTray::Now() const {
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return Milliseconds(m_tStart, t);
}

std::vector<StandInCall> CStandInTray::Calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vecCalls;
}

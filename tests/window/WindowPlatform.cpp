#include "WindowPlatform.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::vector<CTimerCall> g_timerCalls;
std::vector<CTrayCall> g_trayCalls;
std::vector<CHookCall> g_hookCalls;
HWND g_hRefusedWnd = nullptr;
UINT_PTR g_nRefusedTimer = 0;
int g_nRefusalsLeft = 0;
int g_idRefusedHook = 0;
HOOKPROC g_pfnRefusedHook = nullptr;
int g_nHookRefusalsLeft = 0;

using SetTimerFn = decltype(&::SetTimer);
using KillTimerFn = decltype(&::KillTimer);
using SetHookFn = decltype(&::SetWindowsHookExW);
SetTimerFn g_pfnSetTimer = nullptr;
KillTimerFn g_pfnKillTimer = nullptr;
SetHookFn g_pfnSetHook = nullptr;

UINT_PTR WINAPI TestSetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT /*nElapse*/, TIMERPROC pfn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    UINT_PTR nResult = 0;
    if ((!g_hRefusedWnd || hWnd == g_hRefusedWnd) && nIDEvent == g_nRefusedTimer &&
        g_nRefusalsLeft > 0)
        --g_nRefusalsLeft;
    else
        nResult = g_pfnSetTimer(hWnd, nIDEvent, USER_TIMER_MAXIMUM, pfn);
    g_timerCalls.push_back({hWnd, false, nIDEvent, nResult != 0});
    return nResult;
}

BOOL WINAPI TestKillTimer(HWND hWnd, UINT_PTR nIDEvent) {
    const BOOL bResult = g_pfnKillTimer(hWnd, nIDEvent);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_timerCalls.push_back({hWnd, true, nIDEvent, bResult != FALSE});
    return bResult;
}

HHOOK WINAPI TestSetHook(int idHook, HOOKPROC pfn, HINSTANCE hInstance, DWORD dwThreadId) {
    bool bRefused = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (idHook == g_idRefusedHook && pfn == g_pfnRefusedHook && g_nHookRefusalsLeft > 0) {
            --g_nHookRefusalsLeft;
            bRefused = true;
        }
    }
    const HHOOK hHook = bRefused ? nullptr : g_pfnSetHook(idHook, pfn, hInstance, dwThreadId);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hookCalls.push_back({idHook, pfn, hHook});
    return hHook;
}

BOOL WINAPI TestShellNotifyIcon(DWORD dwMessage, PNOTIFYICONDATAW pData) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_trayCalls.push_back({dwMessage, pData->cbSize, pData->hIcon, pData->szTip});
    return TRUE;
}

template <class T> std::vector<T> From(const std::vector<T>& vec, size_t nFrom) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return nFrom >= vec.size() ? std::vector<T>()
                               : std::vector<T>(vec.begin() + static_cast<long>(nFrom), vec.end());
}

} // namespace

CWindowPlatform::CWindowPlatform()
    : m_setTimer("user32.dll", "SetTimer", reinterpret_cast<const void*>(&TestSetTimer)),
      m_killTimer("user32.dll", "KillTimer", reinterpret_cast<const void*>(&TestKillTimer)),
      m_hook("user32.dll", "SetWindowsHookExW", reinterpret_cast<const void*>(&TestSetHook)),
      m_tray("shell32.dll", "Shell_NotifyIconW",
             reinterpret_cast<const void*>(&TestShellNotifyIcon)) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_timerCalls.clear();
    g_trayCalls.clear();
    g_hookCalls.clear();
    g_nRefusalsLeft = 0;
    g_nHookRefusalsLeft = 0;
    g_pfnSetTimer = m_setTimer.Original<SetTimerFn>();
    g_pfnKillTimer = m_killTimer.Original<KillTimerFn>();
    g_pfnSetHook = m_hook.Original<SetHookFn>();
}

bool CWindowPlatform::IsActive() const {
    return m_setTimer.IsActive() && m_killTimer.IsActive() && m_hook.IsActive() &&
           m_tray.IsActive();
}

void CWindowPlatform::Refuse(HWND hWnd, UINT_PTR nIDEvent, int nTimes) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hRefusedWnd = hWnd;
    g_nRefusedTimer = nIDEvent;
    g_nRefusalsLeft = nTimes;
}

void CWindowPlatform::RefuseHook(int idHook, HOOKPROC pfn, int nTimes) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_idRefusedHook = idHook;
    g_pfnRefusedHook = pfn;
    g_nHookRefusalsLeft = nTimes;
}

std::vector<CTimerCall> CWindowPlatform::TimerCalls(size_t nFrom) {
    return From(g_timerCalls, nFrom);
}

std::vector<CTrayCall> CWindowPlatform::TrayCalls(size_t nFrom) { return From(g_trayCalls, nFrom); }

std::vector<CHookCall> CWindowPlatform::HookCalls(size_t nFrom) { return From(g_hookCalls, nFrom); }

HICON OwnIcon(int nId) { return ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nId)); }

std::vector<CTimerCall> SetTimerCalls(const std::vector<CTimerCall>& vecCalls, HWND hWnd,
                                      UINT_PTR nId) {
    std::vector<CTimerCall> vecSet;
    for (const CTimerCall& call : vecCalls)
        if (!call.bKill && call.hWnd == hWnd && call.nIDEvent == nId)
            vecSet.push_back(call);
    return vecSet;
}

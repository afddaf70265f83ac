/*
 * The replacement functions are free functions, since an import entry holds only a plain address,
 * so what they record or forward to lives in file-level variables instead of the guard objects. A
 * guard's constructor patches the entry, resets that shared state and, where calls are passed on,
 * takes the original address from the patch. Because the state is shared, a second guard of one
 * kind would wipe what the first had gathered.
 */
#include "PlatformFaults.h"

#include <atomic>
#include <mutex>

namespace {

using SetTimerFn = decltype(&::SetTimer);
using SetWindowsHookExWFn = decltype(&::SetWindowsHookExW);

std::mutex g_timerMutex;
std::vector<CTimerRequest> g_timerRequests;
SetTimerFn g_pfnRealSetTimer = nullptr;

void RecordTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC pfnTimer) {
    std::lock_guard<std::mutex> lock(g_timerMutex);
    g_timerRequests.push_back({hWnd, nIDEvent, nElapse, pfnTimer});
}

UINT_PTR WINAPI StretchedSetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC pfnTimer) {
    // Records the period the program asked for, 1000 say, although the real call below gets
    // USER_TIMER_MAXIMUM instead.
    RecordTimer(hWnd, nIDEvent, nElapse, pfnTimer);
    return g_pfnRealSetTimer(hWnd, nIDEvent, USER_TIMER_MAXIMUM, pfnTimer);
}

UINT_PTR WINAPI FailingSetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, TIMERPROC pfnTimer) {
    // A refused request is recorded too, which tells it apart from one never made.
    RecordTimer(hWnd, nIDEvent, nElapse, pfnTimer);
    return 0;
}

std::atomic<ULONGLONG> g_ullFakeNow{CFakeClock::START_MS};

ULONGLONG WINAPI FakeGetTickCount64() { return g_ullFakeNow.load(); }

SetWindowsHookExWFn g_pfnRealSetWindowsHookExW = nullptr;
std::atomic<int> g_nRefusedHooks{0};

HHOOK WINAPI RefusingSetWindowsHookExW(int idHook, HOOKPROC pfn, HINSTANCE hMod, DWORD dwThread) {
    if (idHook == WH_KEYBOARD_LL) {
        ++g_nRefusedHooks;
        return nullptr;
    }
    return g_pfnRealSetWindowsHookExW(idHook, pfn, hMod, dwThread);
}

const void* ChooseSetTimer(CTimerFault::Kind eKind) {
    return eKind == CTimerFault::Kind::Stretched ? reinterpret_cast<const void*>(&StretchedSetTimer)
                                                 : reinterpret_cast<const void*>(&FailingSetTimer);
}

} // namespace

CTimerFault::CTimerFault(Kind eKind) : m_patch("user32.dll", "SetTimer", ChooseSetTimer(eKind)) {
    std::lock_guard<std::mutex> lock(g_timerMutex);
    g_timerRequests.clear();
    g_pfnRealSetTimer = m_patch.Original<SetTimerFn>();
}

CTimerFault::~CTimerFault() = default;

std::vector<CTimerRequest> CTimerFault::Requests() const {
    std::lock_guard<std::mutex> lock(g_timerMutex);
    // The copy is made under the lock, so the caller can walk through it while further calls are
    // recorded.
    return g_timerRequests;
}

CFakeClock::CFakeClock()
    : m_patch("kernel32.dll", "GetTickCount64",
              reinterpret_cast<const void*>(&FakeGetTickCount64)) {
    g_ullFakeNow = START_MS;
}

CFakeClock::~CFakeClock() = default;

// Counts from START_MS, not from the last setting: 61000 gives 5000061000, and 1000 after that
// turns the clock back to 5000001000.
void CFakeClock::SetElapsed(ULONGLONG ullMs) { g_ullFakeNow = START_MS + ullMs; }

CKeyboardHookFault::CKeyboardHookFault()
    : m_patch("user32.dll", "SetWindowsHookExW",
              reinterpret_cast<const void*>(&RefusingSetWindowsHookExW)) {
    g_nRefusedHooks = 0;
    g_pfnRealSetWindowsHookExW = m_patch.Original<SetWindowsHookExWFn>();
}

CKeyboardHookFault::~CKeyboardHookFault() = default;

int CKeyboardHookFault::RefusedCalls() const { return g_nRefusedHooks.load(); }

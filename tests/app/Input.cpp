#include "Input.h"

#include "Win32Test.h"
#include "WindowQuery.h"

#include <algorithm>

namespace {

void SendOne(INPUT input) { ::SendInput(1, &input, sizeof input); }

const char PROBE_CLASS[] = "SomnavelTestKeyProbe";

} // namespace

void ParkPointer() {
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
}

void SendKeyEvent(WORD nVirtualKey, bool bKeyUp) {
    SendOne(KeyInput(nVirtualKey, bKeyUp ? KEYEVENTF_KEYUP : 0));
}

void ReleaseModifiers() {
    for (WORD nKey :
         {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN})
        if (::GetAsyncKeyState(nKey) & 0x8000)
            SendKeyEvent(nKey, true);
}

void SendMouseNudge() {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendOne(input);
}

void ClickAt(POINT pt) {
    ::SetCursorPos(pt.x, pt.y);
    // Each button event carries the point as well: a pointer motion still on its way from the
    // display (an earlier move) could otherwise move the pointer away between them.
    INPUT input{};
    input.type = INPUT_MOUSE;
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = static_cast<LONG>((pt.x * 65536 + cx - 1) / cx);
    input.mi.dy = static_cast<LONG>((pt.y * 65536 + cy - 1) / cy);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    SendOne(input);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
    SendOne(input);
}

CKeyProbe::CKeyProbe() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = PROBE_CLASS;
    ::RegisterClassExA(&wc);
    // Away from the parked pointer and from the program's main window.
    m_hWnd = ::CreateWindowExA(0, PROBE_CLASS, "key probe", WS_POPUP | WS_VISIBLE, 560, 420, 120,
                               60, nullptr, nullptr, wc.hInstance, this);
    PumpMessages();
}

CKeyProbe::~CKeyProbe() {
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

bool CKeyProbe::Activate() const {
    ::SetForegroundWindow(m_hWnd);
    ::SetFocus(m_hWnd);
    return WaitUntil([this] { return ::GetForegroundWindow() == m_hWnd; }, 2000) &&
           ::GetFocus() == m_hWnd;
}

bool CKeyProbe::KeyArrives(WORD nVirtualKey) {
    m_vecKeys.clear();
    PressKey(nVirtualKey);
    // SendInput returns when the low-level hooks have decided, so the key is queued by now or
    // never will be; the short wait only lets this thread take it.
    return WaitUntil(
        [this, nVirtualKey] {
            return std::find(m_vecKeys.begin(), m_vecKeys.end(), nVirtualKey) != m_vecKeys.end();
        },
        300);
}

LRESULT CALLBACK CKeyProbe::WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    auto* pThis = WindowObject<CKeyProbe>(hWnd, nMsg, lParam);
    if (nMsg == WM_KEYDOWN && pThis)
        pThis->m_vecKeys.push_back(wParam);
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

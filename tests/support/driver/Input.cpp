#include "Input.h"

#include "Win32Test.h"

#include <cstdio>
#include <string>

namespace {

void SendOne(INPUT input) { ::SendInput(1, &input, sizeof input); }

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

void SendMouseNudge(LONG nDx) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    input.mi.dx = nDx;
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

POINT CenterOf(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

void XClickAt(POINT pt) {
    char szActions[64];
    std::snprintf(szActions, sizeof szActions, "mousemove %ld %ld click 1", pt.x, pt.y);
    XKeys(szActions);
}

bool XKeys(const char* pszActions) {
    // Callers wait for the keys' effect: the program's end cannot be seen.
    return StartUnixProgram(L"Z:\\usr\\bin\\xdotool " + WideAscii(pszActions));
}

#include "TrayMenu.h"

#include "Input.h"
#include "WindowQuery.h"

#include <thread>

HWND FindMenuWindow(DWORD nProcessId) {
    for (HWND hWnd : FindTopLevelWindows(nProcessId, "#32768"))
        if (::IsWindowVisible(hWnd))
            return hWnd;
    return nullptr;
}

namespace {

bool HasDrawing(const std::vector<DWORD>& vecPixels) {
    for (DWORD nPixel : vecPixels)
        if (nPixel != vecPixels.front())
            return true;
    return false;
}

// The menu's picture once it has been drawn: Wine puts a window's drawing on the screen a little
// later, so a capture counts once it shows something and has stayed the same for a while.
std::vector<DWORD> SettledCapture(const RECT& rc) {
    std::vector<DWORD> vecLast;
    ULONGLONG nSince = 0;
    PumpUntil(
        [&] {
            std::vector<DWORD> vecNow = CaptureScreen(rc);
            if (vecNow != vecLast || !HasDrawing(vecNow)) {
                vecLast = vecNow;
                nSince = ::GetTickCount64();
            }
            return ::GetTickCount64() - nSince >= 200;
        },
        3000);
    return vecLast;
}

void TrackExpectedMenu(HMENU hMenu) {
    HWND hOwner = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    nullptr, nullptr);
    POINT pt;
    ::GetCursorPos(&pt);
    ::TrackPopupMenu(hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, pt.x,
                     pt.y, 0, hOwner, nullptr);
    ::DestroyWindow(hOwner);
}

} // namespace

bool ShowExpectedTrayMenu(MenuPicture& picture) {
    ParkPointer();
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuW(hMenu, MF_STRING, ID_TRAY_SHOW, L"显示主窗口(&S)");
    ::AppendMenuW(hMenu, MF_STRING, ID_TRAY_ABOUT, L"关于(&A)");
    ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(hMenu, MF_STRING, ID_TRAY_EXIT, L"退出(&x)");
    std::thread tracker(TrackExpectedMenu, hMenu);
    HWND hMenuWindow = nullptr;
    const bool bShown = PumpUntil(
        [&] { return (hMenuWindow = FindMenuWindow(::GetCurrentProcessId())) != nullptr; }, 3000);
    if (bShown) {
        ::GetWindowRect(hMenuWindow, &picture.rcWindow);
        picture.vecPixels = SettledCapture(picture.rcWindow);
        picture.vecItems.clear();
        for (int nPos = 0; nPos < ::GetMenuItemCount(hMenu); ++nPos) {
            RECT rc{};
            ::GetMenuItemRect(nullptr, hMenu, static_cast<UINT>(nPos), &rc);
            picture.vecItems.push_back(rc);
        }
    }
    ::EndMenu();
    tracker.join();
    ::DestroyMenu(hMenu);
    return bShown;
}

bool MenuLooksLike(HWND hMenuWindow, const MenuPicture& expected) {
    RECT rc{};
    ::GetWindowRect(hMenuWindow, &rc);
    if (!::EqualRect(&rc, &expected.rcWindow))
        return false;
    return PumpUntil([&] { return CaptureScreen(rc) == expected.vecPixels; }, 3000);
}

void ChooseMenuItem(const MenuPicture& expected, int nPosition) {
    ClickAt(CenterOf(expected.vecItems.at(static_cast<size_t>(nPosition))));
    ParkPointer();
}

HWND OpenTrayMenu(const CAppProcess& app) {
    ParkPointer();
    app.PostTrayNotify(WM_RBUTTONDOWN);
    HWND hMenu = nullptr;
    PumpUntil([&] { return (hMenu = FindMenuWindow(app.ProcessId())) != nullptr; }, 3000);
    return hMenu;
}

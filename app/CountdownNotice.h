// The countdown notice: the last seconds of a work period in a small window in the bottom-right
// corner of the primary display's work area, where the tray icon would be. Windows hides a new
// tray icon in the overflow by default, so its blink and its tooltip are never seen: without the
// notice the rest would come unannounced. The notice shows the tooltip's text, above ordinary
// windows, and never takes a key, a click or the foreground from the user: it cannot be
// activated, has no taskbar button and no place in Alt+Tab, and clicks go through it to the
// window beneath.
#pragma once

#include <windows.h>

#include <string>

class CCountdownNotice {
public:
    CCountdownNotice() = default;
    ~CCountdownNotice() { Destroy(); }
    CCountdownNotice(const CCountdownNotice&) = delete;
    CCountdownNotice& operator=(const CCountdownNotice&) = delete;

    // The font the notice is made in, when it is first shown: the main window's. Kept, not
    // owned: the notice goes before the main window, and its font with it.
    void SetFont(HFONT hFont) { m_hFont = hFont; }

    // Shows a program text (GBK, two lines) in the work area's corner as the work area is now.
    // The window is made at the first show; if the system refuses it, nothing shows, and the
    // next show asks again.
    void Show(const std::string& strText);
    // Hides the notice; nothing happens, no call, while it is hidden.
    void Hide();
    void Destroy();

    HWND GetSafeHwnd() const { return m_hWnd; }

private:
    bool Create(const std::string& strText);
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    HFONT m_hFont = nullptr;
    bool m_bShown = false;
    // The window's size, measured once on the first text in its font, and its distance from the
    // work area's edges; the text inside keeps m_nPadX, m_nPadY from the window's.
    SIZE m_size = {};
    int m_nMargin = 0;
    int m_nPadX = 0;
    int m_nPadY = 0;
};

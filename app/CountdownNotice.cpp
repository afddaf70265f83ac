#include "CountdownNotice.h"

#include "SomnavelIds.h"
#include "String.h"
#include "WinApp.h"

#include <algorithm>

namespace {

// Extended styles: above ordinary windows; no taskbar button and no place in Alt+Tab; never
// activated, not even by a click; clicks go through to the window beneath (a layered window
// that is transparent takes no mouse input).
constexpr DWORD NOTICE_EX_STYLE =
    WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT;

// Registers the notice's class once; a class left from an earlier main window of the process
// is the same class.
void RegisterNoticeClass(HINSTANCE hInstance, WNDPROC pfnWndProc) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = pfnWndProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    wc.lpszClassName = NOTICE_WINDOW_CLASS;
    ::RegisterClassW(&wc);
}

} // namespace

bool CCountdownNotice::Create(const std::string& strText) {
    HINSTANCE hInstance = AfxGetInstanceHandle();
    RegisterNoticeClass(hInstance, WndProc);
    const CWideText wszText(strText);
    m_hWnd = ::CreateWindowExW(NOTICE_EX_STYLE, NOTICE_WINDOW_CLASS, wszText, WS_POPUP | WS_BORDER,
                               0, 0, 0, 0, nullptr, nullptr, hInstance, this);
    if (!m_hWnd)
        return false;
    // A layered window shows nothing until it is told how: wholly opaque.
    ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);

    // The size for the text in the font: a line's height to either side of it, half a line above
    // and below, and half a line to the work area's edges. (Later texts differ in their digits
    // alone, and need no new measure.)
    HDC hDC = ::GetDC(m_hWnd);
    const HGDIOBJ hOld =
        ::SelectObject(hDC, m_hFont ? m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(hDC, &tm);
    RECT rcText = {0, 0, 0, 0};
    ::DrawTextW(hDC, wszText, -1, &rcText, DT_CALCRECT | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    m_nPadX = tm.tmHeight;
    m_nPadY = tm.tmHeight / 2;
    m_nMargin = tm.tmHeight / 2;
    RECT rcWindow = {0, 0, rcText.right + 2 * m_nPadX, rcText.bottom + 2 * m_nPadY};
    ::AdjustWindowRectEx(&rcWindow, WS_POPUP | WS_BORDER, FALSE, NOTICE_EX_STYLE);
    m_size = {rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top};
    return true;
}

// At each tick of the last seconds: the text, then the place in the work area as it is now (a
// display change or a moved taskbar moves the notice with it). Brought to the top of the topmost
// windows only when it comes up, never again while it stands: a window the user keeps on top
// (Task Manager) is not covered anew every second.
void CCountdownNotice::Show(const std::string& strText) {
    if (!m_hWnd && !Create(strText))
        return;
    ::SetWindowTextW(m_hWnd, CWideText(strText));
    RECT rcWork;
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0))
        return;
    // The work area can lag a display change (Wine keeps its first answer for the life of the
    // process; on Windows the shell sets it anew after the change): the notice keeps to the
    // primary display as it is now.
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    rcWork.right = std::min<LONG>(rcWork.right, cx);
    rcWork.bottom = std::min<LONG>(rcWork.bottom, cy);
    const int x = std::max(rcWork.left, rcWork.right - m_nMargin - m_size.cx);
    const int y = std::max(rcWork.top, rcWork.bottom - m_nMargin - m_size.cy);
    const UINT nFlags = SWP_NOACTIVATE | SWP_SHOWWINDOW | (m_bShown ? SWP_NOZORDER : 0);
    // A refused placement leaves the notice as it was: hidden, or up (and then hidden later).
    if (::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, m_size.cx, m_size.cy, nFlags))
        m_bShown = true;
}

void CCountdownNotice::Hide() {
    if (!m_bShown)
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    m_bShown = false;
}

void CCountdownNotice::Destroy() {
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_bShown = false;
}

LRESULT CALLBACK CCountdownNotice::WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_NCCREATE) {
        const auto* pCreate = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    }
    const auto* pNotice =
        reinterpret_cast<const CCountdownNotice*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    switch (nMsg) {
    case WM_SETTEXT: {
        const LRESULT lResult = ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        return lResult;
    }
    case WM_PAINT: {
        if (!pNotice)
            break;
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        WCHAR szText[128];
        const int nLen = ::GetWindowTextW(hWnd, szText, 128);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::InflateRect(&rc, -pNotice->m_nPadX, -pNotice->m_nPadY);
        const HGDIOBJ hOld = ::SelectObject(
            hDC, pNotice->m_hFont ? pNotice->m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, ::GetSysColor(COLOR_INFOTEXT));
        ::DrawTextW(hDC, szText, nLen, &rc, DT_CENTER | DT_NOPREFIX);
        ::SelectObject(hDC, hOld);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    // Where the platform would still hand the notice a click: it is not activated, and the
    // click goes to the window beneath where the system allows (a window of the same thread).
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        break;
    }
    return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

#include "Wnd.h"

#include "DataExchange.h"
#include "WinApp.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// The message being handled, for Default(). These globals are the layer's state, unguarded: the
// windows of the layer are made and served on one thread. Another thread may destroy an object,
// whose window then stays (see ~CWnd).
struct CurrentMessage {
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
};
CurrentMessage g_current = {};

CWnd* g_pWndInit = nullptr; // object waiting for the window being created
// Installed only until that window is created: while a hook is installed, the system asks
// the window server about it for every window created and every focus or size change.
HHOOK g_hCreationHook = nullptr;

// The objects attached to windows, newest first. Every message looks its object up here: a
// window property would cost a round trip to the window server for each message.
CWnd* g_pAttached = nullptr;

} // namespace

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    return pWnd->Dispatch(nMsg, wParam, lParam);
}

LRESULT CALLBACK AfxCbtProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode != HCBT_CREATEWND || !g_pWndInit)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    CWnd* pWnd = g_pWndInit;
    g_pWndInit = nullptr; // the controls created after the window stay as they are
    pWnd->AttachSubclass(reinterpret_cast<HWND>(wParam));
    const LRESULT lResult = ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    const HHOOK hHook = g_hCreationHook;
    g_hCreationHook = nullptr;
    ::UnhookWindowsHookEx(hHook);
    return lResult;
}

CWnd::CreationScope::CreationScope(CWnd* pWnd) {
    g_pWndInit = pWnd;
    g_hCreationHook = ::SetWindowsHookExW(WH_CBT, AfxCbtProc, nullptr, ::GetCurrentThreadId());
}

CWnd::CreationScope::~CreationScope() {
    g_pWndInit = nullptr;
    if (g_hCreationHook)
        ::UnhookWindowsHookEx(g_hCreationHook);
    g_hCreationHook = nullptr;
}

// A window must not outlive its object: its procedure would go on calling into freed memory.
// So the last destructor destroys a window that this object created, and lets go of one it
// only subclassed. By then the derived parts are gone, and the destruction's own messages
// (WM_DESTROY, WM_NCDESTROY) reach only CWnd's handling; a class that has to act on them
// destroys its window earlier, as DoModal does before it returns.
CWnd::~CWnd() {
    if (!m_hWnd)
        return;
    if (m_bCreatedHere && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd); // WM_NCDESTROY detaches
    else if (m_pfnSuper)
        UnsubclassWindow();
    // Destroyed on another thread, the object cannot destroy its window (DestroyWindow fails
    // there): it leaves the list all the same, and the window's messages find no object.
    Unlink();
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    for (CWnd* pWnd = g_pAttached; pWnd; pWnd = pWnd->m_pNextAttached)
        if (pWnd->m_hWnd == hWnd)
            return pWnd;
    return nullptr;
}

void CWnd::Unlink() {
    for (CWnd** ppWnd = &g_pAttached; *ppWnd; ppWnd = &(*ppWnd)->m_pNextAttached) {
        if (*ppWnd == this) {
            *ppWnd = m_pNextAttached;
            break;
        }
    }
    m_pNextAttached = nullptr;
}

void CWnd::AttachSubclass(HWND hWnd) {
    m_hWnd = hWnd;
    m_pNextAttached = g_pAttached;
    g_pAttached = this;
    // Set with the W function, the procedure makes the window a Unicode window: a text set with
    // a W function then reaches the original procedure as it was given, never narrowed to the
    // system's code page on the way.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
}

void CWnd::DetachSubclass() {
    if (m_pfnSuper && ::IsWindow(m_hWnd))
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Unlink();
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    AttachSubclass(hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() {
    HWND hWnd = m_hWnd;
    DetachSubclass();
    return hWnd;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

LRESULT CWnd::Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    const CurrentMessage saved = g_current;
    g_current = {nMsg, wParam, lParam};
    LRESULT lResult;
    if (nMsg == WM_NCDESTROY) {
        lResult = DefWindowProc(nMsg, wParam, lParam);
        DetachSubclass();
        PostNcDestroy();
    } else {
        lResult = WindowProc(nMsg, wParam, lParam);
    }
    g_current = saved;
    return lResult;
}

LRESULT CWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (nMsg == WM_COMMAND) {
        if (OnCommand(wParam, lParam))
            return 0;
    } else if (DispatchMapped(nMsg, wParam, lParam, &lResult)) {
        return lResult;
    } else if (nMsg == WM_HELP && !(GetStyle() & WS_CHILD)) {
        // F1 on a top-level window becomes the help command, which the application takes.
        SendMessage(WM_COMMAND, ID_HELP);
        return TRUE;
    }
    return DefWindowProc(nMsg, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, nMsg, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::Default() {
    return DefWindowProc(g_current.nMsg, g_current.wParam, g_current.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (OnCmdMsg(wParam, lParam))
        return TRUE;
    // Commands that no window takes go to the application (the help command among them).
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(wParam, lParam);
}

HBRUSH CWnd::OnCtlColor(CDC* /*pDC*/, CWnd* /*pWnd*/, UINT /*nCtlColor*/) {
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDestroy() { Default(); }

CTempWnd::CTempWnd(HWND hWnd) : m_pWnd(CWnd::FromHandlePermanent(hWnd)) {
    if (!m_pWnd) {
        m_tmp.m_hWnd = hWnd;
        m_pWnd = &m_tmp;
    }
}

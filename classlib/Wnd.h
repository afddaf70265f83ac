// CWnd: a window handle with its object. Windows made by this layer, and controls bound to a
// wrapper, are subclassed so that their messages go through the object's message map.
#pragma once

#include "CmdTarget.h"
#include "Gdi.h"
#include "String.h"

class CDataExchange;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;
    ~CWnd() override;

    operator HWND() const { return m_hWnd; }

    // The object attached to a window by this layer, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    BOOL DestroyWindow();

    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) {
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                   lpRect->bottom - lpRect->top, bRepaint);
    }
    BOOL SetWindowPos(HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
        return ::SetWindowPos(m_hWnd, hWndInsertAfter, x, y, cx, cy, nFlags);
    }
    BOOL RedrawWindow(UINT nFlags) { return ::RedrawWindow(m_hWnd, nullptr, nullptr, nFlags); }
    void SetWindowText(LPCSTR lpszString) { ::SetWindowTextW(m_hWnd, CWideText(lpszString)); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const {
        return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
    }
    LRESULT SendMessage(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hWnd, nMsg, wParam, lParam);
    }
    BOOL PostMessage(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageW(m_hWnd, nMsg, wParam, lParam);
    }

    void SetDlgItemText(int nID, LPCSTR lpszString) {
        ::SetDlgItemTextW(m_hWnd, nID, CWideText(lpszString));
    }
    void CheckDlgButton(int nID, UINT nCheck) { ::CheckDlgButton(m_hWnd, nID, nCheck); }
    UINT IsDlgButtonChecked(int nID) const { return ::IsDlgButtonChecked(m_hWnd, nID); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK) {
        return ::MessageBoxW(m_hWnd, CWideText(lpszText),
                             lpszCaption ? CWideText(lpszCaption).Get() : nullptr, nType);
    }
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
        return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
    }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // A keyboard message for this window or one inside it, before it is dispatched: TRUE when
    // taken here. The modal loop offers each one to the objects from its window outwards.
    virtual BOOL PreTranslateMessage(MSG* /*pMsg*/) { return FALSE; }

    // Default colours: what the window's original procedure answers.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    HWND m_hWnd = nullptr;

protected:
    // Passes the message being handled to the window's original procedure.
    LRESULT Default();

    virtual LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
    // Called after the window is gone and the object detached from it.
    virtual void PostNcDestroy() {}

    void OnDestroy();

    // Makes this object the owner of the next window the thread creates, from its first
    // message on (WM_NCCREATE, WM_CREATE and WM_SIZE come before WM_INITDIALOG).
    class CreationScope {
    public:
        explicit CreationScope(CWnd* pWnd);
        ~CreationScope();
        CreationScope(const CreationScope&) = delete;
        CreationScope& operator=(const CreationScope&) = delete;
    };

    bool m_bCreatedHere = false; // this object's window is destroyed with the object

private:
    LRESULT Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam);
    void AttachSubclass(HWND hWnd);
    void DetachSubclass();
    void Unlink();

    WNDPROC m_pfnSuper = nullptr;
    CWnd* m_pNextAttached = nullptr; // in the list of attached objects

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK AfxCbtProc(int, WPARAM, LPARAM);
};

// Lends a CWnd to a handler for one message: the bound wrapper if there is one.
class CTempWnd {
public:
    explicit CTempWnd(HWND hWnd);
    ~CTempWnd() { m_tmp.m_hWnd = nullptr; }
    CTempWnd(const CTempWnd&) = delete;
    CTempWnd& operator=(const CTempWnd&) = delete;
    CWnd* Get() const { return m_pWnd; }

private:
    CWnd m_tmp;
    CWnd* m_pWnd;
};

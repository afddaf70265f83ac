// CDialog: a dialog made from a template, run modally (DoModal) or created as a modeless child
// (Create).
#pragma once

#include "Wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr)
        : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

    // Creates a modeless dialog; its window is destroyed with the object at the latest.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog until EndDialog. Without a parent the application's main window owns
    // the run and is disabled for its length. The window is destroyed before it returns.
    // Returns the EndDialog result, -1 when the window cannot be created, IDABORT when the
    // window was destroyed without EndDialog.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();

    // Keys go to the dialog manager of this dialog, or, for a page that is a control parent, of
    // the dialog around it.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(UINT nIDTemplate, HWND hWndParent);
    void RunModalLoop();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    bool m_bModal = false;
    bool m_bEndModal = false;
    INT_PTR m_nModalResult = -1;
};

// Offers a keyboard message to the objects of its window and of the windows around it,
// innermost first, up to the top-level window. TRUE when one took it.
BOOL AfxPreTranslateDialogKey(MSG* pMsg);

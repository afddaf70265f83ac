// The rest screen: covers the primary display in black, swallows every key and lets the
// user go back to work through its button once the minimum rest has passed (or, without a
// mouse, with Enter or Space from then on).
#pragma once

#include "ClassLib.h"
#include "MaskDlgIds.h"
#include "RestSession.h"

// The keyboard hook of the rest screen up now; null while none holds one.
extern HHOOK g_hRestKeyboardHook;
// Set by the rest screen's keyboard hook at every key it is called for; the main window's hook
// check reads and clears it.
extern bool g_bRestKeyReported;
// Black brush of the rest screen's controls: made at the first paint, kept for the process.
extern HBRUSH g_hbrRestControls;

LRESULT CALLBACK RestKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);

class MaskDlg : public CDialog {
    DECLARE_DYNAMIC(MaskDlg)

public:
    explicit MaskDlg(CWnd* pParent = nullptr);
    ~MaskDlg() override = default;

    // Installs the key-swallowing hook, in place of the one this screen holds (which the system
    // may have removed without notice); at no moment is neither in place. Keys held down now
    // count as held: their release goes on.
    void InstallKeyboardHook();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    int OnCreate(LPCREATESTRUCTW lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnBnClickedContinue();
    void OnDestroy();
    LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void HandBackTheKeyboard();
    bool MayCloseByClock() const;
    bool MayLeave() const;
    // Once the user may leave, tells the keyboard hook, which then takes Enter and Space for the
    // continue button.
    void OpenTheKeyboardWayOut();
    void CoverWindowsAbove();
    void ShowReminder();

    void RemoveKeyboardHook();

    CRestSession m_restSession;
    CButton m_btnContinue;
    // The hook this rest screen installed; it removes exactly this one, on every way out.
    HHOOK m_hKeyboardHook = nullptr;
    // The keys held were read at an install, when the system's last input was at that time.
    bool m_bHeldKeysRead = false;
    DWORD m_nHeldKeysInputTime = 0;
    // Without a rest timer no tick ever comes: the clock then decides when the user may go.
    bool m_bNoRestTimer = false;
    ULONGLONG m_ullCreatedMs = 0;
    // The foreground window when the rest began: one that has the foreground now and did not
    // then is a window the user brought up during the rest.
    HWND m_hForegroundAtStart = nullptr;
    bool m_bReminderOpen = false;
};

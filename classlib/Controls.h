// Wrappers of the controls the program binds.
#pragma once

#include "Time.h"
#include "Wnd.h"

#include <commctrl.h>

class CButton : public CWnd {
public:
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
};

class CEdit : public CWnd {};

class CTabCtrl : public CWnd {
public:
    LONG InsertItem(int nItem, LPCSTR lpszItem);
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // Returns the previous selection. The control sends no TCN_SELCHANGE for this message, so the
    // caller has to switch pages itself.
    int SetCurSel(int nItem) { return static_cast<int>(SendMessage(TCM_SETCURSEL, nItem)); }
};

class CSpinButtonCtrl : public CWnd {
public:
    // pWndBuddy must not be null, and its window must already exist for the spin control to attach
    // to it.
    HWND SetBuddy(CWnd* pWndBuddy) {
        return reinterpret_cast<HWND>(
            SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy->m_hWnd)));
    }
    void SetRange(short nLower, short nUpper) {
        // The upper limit goes in the low word: SetRange(1, 60) sends 0x0001003C.
        SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower));
    }
    int SetPos(int nPos) {
        // The previous position comes back in the low 16 bits; the cast to short restores its
        // sign, so 0xFFFF reads as -1.
        return static_cast<short>(LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0))));
    }
};

class CDateTimeCtrl : public CWnd {
public:
    BOOL SetFormat(LPCSTR pstrFormat);
    BOOL SetTime(const CTime* pTime);
    DWORD GetTime(CTime& timeDest) const;
};

// The picker's value as a CTime, in both directions (also used by data exchange).
BOOL AfxSetDateTime(HWND hPicker, const CTime* pTime);
DWORD AfxGetDateTime(HWND hPicker, CTime& timeDest);

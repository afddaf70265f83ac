#include "DataExchange.h"

#include "Controls.h"

#include <cstdio>
#include <cwchar>

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // An exchange can run many times; a wrapper that already has a window must not be subclassed
    // again.
    if (!rControl.m_hWnd)
        rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
    HWND hCtl = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (pDX->m_bSaveAndValidate)
        AfxGetDateTime(hCtl, value);
    else
        AfxSetDateTime(hCtl, &value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    HWND hDlg = pDX->m_pDlgWnd->m_hWnd;
    WCHAR sz[32];
    if (pDX->m_bSaveAndValidate) {
        ::GetDlgItemTextW(hDlg, nIDC, sz, 32);
        WCHAR* pEnd = nullptr;
        const long n = std::wcstol(sz, &pEnd, 10);
        if (pEnd != sz)
            value = static_cast<int>(n);
    } else {
        char szDigits[32];
        (void)std::snprintf(szDigits, sizeof szDigits, "%d", value); // any int fits
        int n = 0;
        for (; szDigits[n]; ++n) // ASCII digits: the same in UTF-16
            sz[n] = static_cast<WCHAR>(szDigits[n]);
        sz[n] = L'\0';
        ::SetDlgItemTextW(hDlg, nIDC, sz);
    }
}

#include "DataExchange.h"

#include "Controls.h"

#include <cstdio>
#include <cstdlib>

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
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
    char sz[32];
    if (pDX->m_bSaveAndValidate) {
        ::GetDlgItemTextA(hDlg, nIDC, sz, sizeof sz);
        char* pEnd = nullptr;
        const long n = std::strtol(sz, &pEnd, 10);
        if (pEnd != sz)
            value = static_cast<int>(n);
    } else {
        std::snprintf(sz, sizeof sz, "%d", value);
        ::SetDlgItemTextA(hDlg, nIDC, sz);
    }
}

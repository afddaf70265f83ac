#include "Controls.h"

LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return static_cast<LONG>(SendMessage(TCM_INSERTITEMA, nItem, reinterpret_cast<LPARAM>(&item)));
}

BOOL AfxSetDateTime(HWND hPicker, const CTime* pTime) {
    SYSTEMTIME st = {};
    if (!pTime || !pTime->GetAsSystemTime(st))
        return static_cast<BOOL>(::SendMessageA(hPicker, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    return static_cast<BOOL>(
        ::SendMessageA(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
}

DWORD AfxGetDateTime(HWND hPicker, CTime& timeDest) {
    SYSTEMTIME st = {};
    const DWORD dwResult = static_cast<DWORD>(
        ::SendMessageA(hPicker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)));
    if (dwResult == GDT_VALID)
        timeDest = CTime(st, -1);
    return dwResult;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTime) { return AfxSetDateTime(m_hWnd, pTime); }

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const { return AfxGetDateTime(m_hWnd, timeDest); }

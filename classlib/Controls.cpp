/*
 * Passes text and times between the program's types and the tab and date-time controls by window
 * messages, with the picker code in free functions that work on a bare handle.
 */
#include "Controls.h"

LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
    // A named local, so that the buffer pszText points to lives until SendMessage returns.
    const CWideText strItem(lpszItem);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(strItem.Get());
    return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, nItem, reinterpret_cast<LPARAM>(&item)));
}

BOOL AfxSetDateTime(HWND hPicker, const CTime* pTime) {
    SYSTEMTIME st = {};
    // No time, or one that cannot be converted, sets the picker to its "no date" state.
    if (!pTime || !pTime->GetAsSystemTime(st))
        return static_cast<BOOL>(::SendMessageW(hPicker, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    return static_cast<BOOL>(
        ::SendMessageW(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
}

DWORD AfxGetDateTime(HWND hPicker, CTime& timeDest) {
    SYSTEMTIME st = {};
    const DWORD dwResult = static_cast<DWORD>(
        ::SendMessageW(hPicker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)));
    // With no date set in the picker, or on an error, timeDest keeps its old value.
    if (dwResult == GDT_VALID)
        timeDest = CTime(st, -1);
    return dwResult;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTime) { return AfxSetDateTime(m_hWnd, pTime); }

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const { return AfxGetDateTime(m_hWnd, timeDest); }

BOOL CDateTimeCtrl::SetFormat(LPCSTR pstrFormat) {
    return static_cast<BOOL>(
        SendMessage(DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(CWideText(pstrFormat).Get())));
}

/*
 * Finds and runs the handler that an object's message map binds to a message. DispatchMapped
 * starts from the virtual GetMessageMap, so the most derived class's table is searched first, then
 * its bases. OnCmdMsg is the same path for WM_COMMAND alone.
 */
#include "CmdTarget.h"

const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", RUNTIME_CLASS(CObject)};

const CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return &classCCmdTarget; }

const MessageMap* CCmdTarget::GetThisMessageMap() {
    // The root of the chain: the null thunk ends the table and the null base function ends the
    // search.
    static const MessageMapEntry s_entries[] = {{0, 0, 0, 0, nullptr}};
    static const MessageMap s_map = {nullptr, s_entries};
    return &s_map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

static bool EntryTakes(const MessageMapEntry& e, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The separate colour messages are matched as one WM_CTLCOLOR. Only this copy of nMsg changes;
    // the thunk still gets the message that was sent.
    if (nMsg >= WM_CTLCOLORMSGBOX && nMsg <= WM_CTLCOLORSTATIC)
        nMsg = WM_CTLCOLOR;
    // 0 is a registered message that could not be registered: it must not catch WM_NULL.
    if (e.nMessage != nMsg || e.nMessage == WM_NULL)
        return false;
    if (nMsg == WM_COMMAND) {
        const UINT nID = LOWORD(wParam);
        // Notification code and control ID must both fit: wParam 0x030003E8 is code 0x0300 from ID
        // 1000, taken by an entry whose range holds 1000.
        return e.nCode == HIWORD(wParam) && nID >= e.nID && nID <= e.nLastID;
    }
    if (nMsg == WM_NOTIFY) {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        const UINT nID = static_cast<UINT>(pHdr->idFrom);
        return e.nCode == pHdr->code && nID >= e.nID && nID <= e.nLastID;
    }
    return true;
}

const MessageMapEntry* AfxFindMessageEntry(const MessageMap* pMap, UINT nMsg, WPARAM wParam,
                                           LPARAM lParam) {
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* e = pMap->pEntries; e->pfnThunk; ++e)
            if (EntryTakes(*e, nMsg, wParam, lParam))
                return e;
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchMapped(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const MessageMapEntry* e = AfxFindMessageEntry(GetMessageMap(), nMsg, wParam, lParam);
    // *pResult is left untouched when no entry matches.
    if (!e)
        return FALSE;
    *pResult = e->pfnThunk(this, nMsg, wParam, lParam);
    return TRUE;
}

BOOL CCmdTarget::OnCmdMsg(WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    // Tells whether a handler ran; the handler's own result is dropped.
    return DispatchMapped(WM_COMMAND, wParam, lParam, &lResult);
}

#include "AppWindows.h"

#include "Wait.h"
#include "WindowQuery.h"

#include <commctrl.h>

HWND FindOwnedDialog(DWORD nProcessId, int nChildId) {
    for (HWND hWnd : FindTopLevelWindows(nProcessId, "#32770"))
        if (::GetDlgItem(hWnd, nChildId))
            return hWnd;
    return nullptr;
}

void CAppWindows::Reset(DWORD nProcessId, DWORD nThreadId) {
    m_nProcessId = nProcessId;
    m_nThreadId = nThreadId;
    m_hMain = nullptr;
    m_hTab = nullptr;
    for (HWND& hPage : m_hPage)
        hPage = nullptr;
}

// A main window exists before its initialisation has made the pages, and has all three once
// its tray icon is added.
bool CAppWindows::Attach(HWND hMain) {
    DWORD nProcessId = 0;
    const DWORD nThreadId = ::GetWindowThreadProcessId(hMain, &nProcessId);
    Reset(nProcessId, nThreadId);
    m_hMain = hMain;
    m_hTab = ::GetDlgItem(m_hMain, IDC_TAB);
    for (HWND hPage : FindChildWindows(m_hMain, "#32770")) {
        if (::GetDlgItem(hPage, IDC_AUTOSTART))
            m_hPage[PAGE_BASIC] = hPage;
        else if (::GetDlgItem(hPage, IDC_COUNTDOWN))
            m_hPage[PAGE_REST] = hPage;
        else
            m_hPage[PAGE_ABOUT] = hPage;
    }
    return m_hPage[PAGE_BASIC] && m_hPage[PAGE_REST] && m_hPage[PAGE_ABOUT];
}

HWND CAppWindows::RestScreen() const { return FindOwnedDialog(m_nProcessId, IDC_REST_ELAPSED); }

HWND CAppWindows::CountdownNotice() const {
    const std::wstring strClass = NOTICE_WINDOW_CLASS; // ASCII
    const std::vector<HWND> vecFound =
        FindTopLevelWindows(m_nProcessId, std::string(strClass.begin(), strClass.end()).c_str());
    return vecFound.empty() ? nullptr : vecFound.front();
}

HWND CAppWindows::ShownNotice() const {
    const HWND hNotice = CountdownNotice();
    return hNotice && ::IsWindowVisible(hNotice) ? hNotice : nullptr;
}

HWND CAppWindows::MessageBoxOf(HWND hOwner) const {
    for (HWND hWnd : FindTopLevelWindows(m_nProcessId, "#32770"))
        if (::GetWindow(hWnd, GW_OWNER) == hOwner)
            return hWnd;
    return nullptr;
}

std::wstring CAppWindows::Caption() const { return ReadText(m_hMain); }

std::wstring CAppWindows::CountdownText() const {
    return ReadText(PageControl(PAGE_REST, IDC_COUNTDOWN));
}

void CAppWindows::SelectTab(int nItem) const {
    ::SendMessageA(m_hTab, TCM_SETCURFOCUS, static_cast<WPARAM>(nItem), 0);
}

int CAppWindows::SelectedTab() const {
    return static_cast<int>(::SendMessageA(m_hTab, TCM_GETCURSEL, 0, 0));
}

bool CAppWindows::BringToFront() const {
    ::SetForegroundWindow(m_hMain);
    return PumpUntil([this] { return ::GetForegroundWindow() == m_hMain; }, 2000);
}

bool CAppWindows::FocusControl(HWND hControl) const {
    if (!BringToFront())
        return false;
    ::SendMessageA(m_hMain, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hControl), TRUE);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(m_nThreadId, &info) && info.hwndFocus == hControl;
}

bool CAppWindows::HideByOk() const {
    ::SendMessageA(MainControl(IDOK), BM_CLICK, 0, 0);
    return !::IsWindowVisible(m_hMain);
}

bool CAppWindows::HideInactive() const {
    PostCommand(m_hMain, IDOK);
    return Flush() && !::IsWindowVisible(m_hMain);
}

void CAppWindows::PostTimer(UINT_PTR nId) const { ::PostMessageA(m_hMain, WM_TIMER, nId, 0); }

void CAppWindows::PostTicks(int nTicks) const {
    for (int n = 0; n < nTicks; ++n)
        PostTick();
}

void CAppWindows::PostBlinks(int nBlinks) const {
    for (int n = 0; n < nBlinks; ++n)
        PostBlink();
}

void CAppWindows::PostTrayNotify(UINT nMouseMessage) const {
    ::PostMessageA(m_hMain, WM_TRAYNOTIFY, TRAY_ICON_ID, nMouseMessage);
}

void CAppWindows::PostCommand(HWND hWnd, int nId) const {
    ::PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
}

bool CAppWindows::Flush() const {
    static WPARAM s_nMarker = 0x40000;
    const WPARAM nMarker = ++s_nMarker;
    HWND hMarker = PageControl(PAGE_REST, IDC_REST_MINUTES);
    if (!hMarker || !::PostMessageA(hMarker, EM_LIMITTEXT, nMarker, 0))
        return false;
    return PumpUntil([hMarker, nMarker] {
        DWORD_PTR nLimit = 0;
        ::SendMessageTimeoutA(hMarker, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, 1000, &nLimit);
        return nLimit == nMarker;
    });
}

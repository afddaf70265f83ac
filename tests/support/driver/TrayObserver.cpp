#include "TrayObserver.h"

#include "Win32Test.h"
#include "WindowQuery.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Wine 8's private record behind Shell_NotifyIcon (struct notify_data in shell32/systray.c):
// a fixed part of 960 bytes, then the bits of the icon's mask and colour bitmaps. Nothing
// documents it; if Wine changes it, LayoutError() says so and the tests fail loudly.
struct WineNotifyData {
    LONG hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    WCHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    WCHAR szInfo[256];
    UINT uTimeout;
    WCHAR szInfoTitle[64];
    DWORD dwInfoFlags;
    GUID guidItem;
    UINT width;
    UINT height;
    UINT planes;
    UINT bpp;
};
static_assert(offsetof(WineNotifyData, szTip) == 16, "tooltip at byte 16");
static_assert(sizeof(WineNotifyData) == 960, "Wine 8's fixed part");

const char OBSERVER_CLASS[] = "Shell_TrayWnd";

// Bytes that Wine's GetBitmapBits call takes for a bitmap: rounded up to whole 16-bit words.
size_t BitmapBytes(size_t nPlanes, size_t nWidth, size_t nHeight, size_t nBpp) {
    return (nPlanes * nWidth * nHeight * nBpp + 15) / 16 * 2;
}

std::string CheckLayout(const COPYDATASTRUCT& cds, const WineNotifyData& data) {
    if (cds.dwData > NIM_DELETE)
        return "the NIM code " + std::to_string(cds.dwData) + " is not NIM_ADD..NIM_DELETE";
    if (cds.cbData < sizeof(WineNotifyData))
        return "the record has " + std::to_string(cds.cbData) + " bytes, fewer than 960";
    if (!::IsWindow(reinterpret_cast<HWND>(static_cast<LONG_PTR>(data.hWnd))))
        return "the owner at byte 0 is no window";
    if (std::find(data.szTip, data.szTip + 128, L'\0') == data.szTip + 128)
        return "the tooltip at byte 16 has no NUL within 128 WCHARs";
    const size_t nExtra = cds.cbData - sizeof(WineNotifyData);
    if (data.width == 0)
        return nExtra == 0 ? "" : "icon bits follow a record that names no icon size";
    if (data.width > 256 || data.height > 256 || data.planes != 1 || data.bpp > 32)
        return "implausible icon size " + std::to_string(data.width) + "x" +
               std::to_string(data.height);
    const size_t nMask = data.bpp == 1 ? BitmapBytes(1, data.width, data.height * 2, 1)
                                       : BitmapBytes(1, data.width, data.height, 1);
    const size_t nColour =
        data.bpp == 1 ? 0 : BitmapBytes(data.planes, data.width, data.height, data.bpp);
    if (nExtra != nMask + nColour)
        return "icon bits of " + std::to_string(nExtra) + " bytes where " +
               std::to_string(nMask + nColour) + " were expected";
    return "";
}

BOOL CALLBACK FindShellTray(HWND hWnd, LPARAM lParam) {
    DWORD nProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcessId);
    if (nProcessId != ::GetCurrentProcessId() && ClassNameOf(hWnd) == OBSERVER_CLASS) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

CTrayObserver::CTrayObserver() : m_thread(&CTrayObserver::Run, this) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bReady; });
}

CTrayObserver::~CTrayObserver() {
    if (m_hWnd)
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    m_thread.join();
}

void CTrayObserver::Run() {
    ::EnumWindows(FindShellTray, reinterpret_cast<LPARAM>(&m_hShellTray));
    // Topmost, so that Wine's search for the first Shell_TrayWnd finds this one.
    HWND hWnd = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                  TestWindowClass(OBSERVER_CLASS, WindowProc), "", WS_POPUP, 0, 0,
                                  0, 0, nullptr, nullptr, ::GetModuleHandleA(nullptr), this);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hWnd = hWnd;
        m_bReady = true;
    }
    m_changed.notify_all();
    if (!hWnd)
        return;
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&msg);
}

LRESULT CALLBACK CTrayObserver::WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    auto* pThis = WindowObject<CTrayObserver>(hWnd, nMsg, lParam);
    switch (nMsg) {
    case WM_COPYDATA:
        if (pThis)
            return pThis->OnCopyData(hWnd, wParam, *reinterpret_cast<COPYDATASTRUCT*>(lParam));
        return FALSE;
    case WM_CLOSE:
        ::DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
}

LRESULT CTrayObserver::OnCopyData(HWND hWnd, WPARAM wParam, const COPYDATASTRUCT& cds) {
    WineNotifyData data{};
    std::memcpy(&data, cds.lpData, std::min<size_t>(cds.cbData, sizeof data));
    const std::string strError = CheckLayout(cds, data);
    TrayRecord record;
    record.nTimeMs = ::GetTickCount64();
    std::function<bool(const TrayRecord&)> fnAnswer;
    DWORD nDelayMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fnAnswer = m_fnAnswer;
        if (record.nTimeMs < m_nLateUntilMs)
            nDelayMs = m_nDelayMs;
        if (!strError.empty()) {
            if (m_strLayoutError.empty())
                m_strLayoutError = strError;
        } else {
            record.nMessage = static_cast<DWORD>(cds.dwData);
            record.hWnd = reinterpret_cast<HWND>(static_cast<LONG_PTR>(data.hWnd));
            record.nId = data.uID;
            record.nFlags = data.uFlags;
            record.nCallbackMessage = data.uCallbackMessage;
            record.strTip = data.szTip;
            if (data.width != 0) {
                const std::string strImage(static_cast<const char*>(cds.lpData) +
                                               offsetof(WineNotifyData, width),
                                           cds.cbData - offsetof(WineNotifyData, width));
                auto it = std::find(m_vecImages.begin(), m_vecImages.end(), strImage);
                record.nIcon = static_cast<int>(it - m_vecImages.begin());
                if (it == m_vecImages.end())
                    m_vecImages.push_back(strImage);
            }
        }
    }
    // A busy shell: the program waits in its call until this returns.
    if (nDelayMs > 0)
        ::Sleep(nDelayMs);
    const bool bAnswerHere = fnAnswer && strError.empty();
    size_t nRecord = 0;
    if (strError.empty()) {
        if (bAnswerHere) {
            record.bAnswer = fnAnswer(record);
            record.nAnsweredMs = ::GetTickCount64();
        }
        // A call handed on is recorded before: while this thread waits for the notification
        // area, it takes the calls sent to it meanwhile, which come after this one.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            nRecord = m_vecRecords.size();
            m_vecRecords.push_back(record);
        }
        m_changed.notify_all();
    }
    if (bAnswerHere)
        return record.bAnswer;
    // Hand the call on, so that the icons still show and can be counted.
    DWORD_PTR nResult = TRUE;
    if (m_hShellTray && ::IsWindow(m_hShellTray)) {
        COPYDATASTRUCT cdsOn = cds;
        ::SendMessageTimeoutA(m_hShellTray, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&cdsOn),
                              SMTO_ABORTIFHUNG, 5000, &nResult);
    }
    if (strError.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecRecords[nRecord].bAnswer = nResult != 0;
        m_vecRecords[nRecord].nAnsweredMs = ::GetTickCount64();
    }
    (void)hWnd;
    return static_cast<LRESULT>(nResult);
}

void CTrayObserver::AnswerCalls(std::function<bool(const TrayRecord&)> fnAnswer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fnAnswer = std::move(fnAnswer);
}

void CTrayObserver::AnswerLate(DWORD nDelayMs, DWORD nForMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nDelayMs = nDelayMs;
    m_nLateUntilMs = ::GetTickCount64() + nForMs;
}

std::vector<TrayRecord> CTrayObserver::RecordsFrom(size_t nFrom) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (nFrom >= m_vecRecords.size())
        return {};
    return std::vector<TrayRecord>(m_vecRecords.begin() + static_cast<std::ptrdiff_t>(nFrom),
                                   m_vecRecords.end());
}

std::string CTrayObserver::Image(int nIcon) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return nIcon >= 0 && static_cast<size_t>(nIcon) < m_vecImages.size()
               ? m_vecImages[static_cast<size_t>(nIcon)]
               : std::string();
}

size_t CTrayObserver::Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vecRecords.size();
}

std::string CTrayObserver::LayoutError() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strLayoutError;
}

int CountTrayIcons() {
    int nIcons = 0;
    for (HWND hTray = ::FindWindowExA(nullptr, nullptr, "__winex11_standalone_tray", nullptr);
         hTray; hTray = ::FindWindowExA(nullptr, hTray, "__winex11_standalone_tray", nullptr))
        nIcons += static_cast<int>(FindChildWindows(hTray, "__winex11_tray_icon").size());
    return nIcons;
}

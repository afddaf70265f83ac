#include "AppProcess.h"

#include "SessionInstance.h"
#include "Wait.h"
#include "Win32Test.h"

#include <map>

std::string AppExePath() {
    std::string strPath = "Z:" SOMNAVEL_EXE_PATH;
    for (char& c : strPath)
        if (c == '/')
            c = '\\';
    return strPath;
}

namespace {

// The UTF-16 form of a text in the ANSI code page.
std::wstring Wide(const std::string& strText) {
    std::wstring strWide(strText.size(), L'\0');
    strWide.resize(static_cast<size_t>(
        ::MultiByteToWideChar(CP_ACP, 0, strText.data(), static_cast<int>(strText.size()),
                              &strWide[0], static_cast<int>(strWide.size()))));
    return strWide;
}

// The window-event hook of each program started: the callback is told only its hook.
std::map<HWINEVENTHOOK, int*>& WindowCounters() {
    static std::map<HWINEVENTHOOK, int*> s_mapCounters;
    return s_mapCounters;
}

LONGLONG FileTimeMs(const FILETIME& ft) {
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) |
                                 ft.dwLowDateTime) /
           10000;
}

} // namespace

std::wstring AppExePathW() { return Wide(AppExePath()); }

namespace {

// The record of the program that runs for this user now; all 0 when none runs.
SessionRecord RunningProgram() {
    SessionRecord record{};
    const HANDLE hMapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, SessionObjectName().c_str());
    if (!hMapping)
        return record;
    if (const void* pView = ::MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, sizeof record)) {
        record = *static_cast<const SessionRecord*>(pView);
        ::UnmapViewOfFile(pView);
    }
    ::CloseHandle(hMapping);
    return record;
}

} // namespace

bool EndLeftoverProgram() {
    const SessionRecord record = RunningProgram();
    if (record.nProcessId == 0)
        return false;
    const HANDLE hProcess =
        ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, record.nProcessId);
    if (!hProcess)
        return false;
    // Through its own exit path first, so that its tray icon goes with it.
    const HWND hMain = reinterpret_cast<HWND>(static_cast<UINT_PTR>(record.nMainWindow));
    if (!hMain || !::PostMessageW(hMain, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0) ||
        ::WaitForSingleObject(hProcess, 5000) != WAIT_OBJECT_0) {
        ::TerminateProcess(hProcess, 1);
        ::WaitForSingleObject(hProcess, 5000);
    }
    ::CloseHandle(hProcess);
    return true;
}

bool CAppProcess::Start(const std::string& strArguments, AppStart eStart) {
    return Launch(strArguments) && WaitForWindows(eStart);
}

bool CAppProcess::StartCommand(const std::wstring& strCommandLine, const std::wstring& strDirectory,
                               AppStart eStart) {
    return LaunchCommand(strCommandLine, strDirectory) && WaitForWindows(eStart);
}

bool CAppProcess::Launch(const std::string& strArguments) {
    std::string strCommandLine = "\"" + AppExePath() + "\"";
    if (!strArguments.empty())
        strCommandLine += " " + strArguments;
    return LaunchCommand(Wide(strCommandLine), L"");
}

bool CAppProcess::LaunchCommand(const std::wstring& strCommandLine,
                                const std::wstring& strDirectory) {
    // One program per object: one started before is ended, and its handles and hook go.
    End();
    Reset(0, 0);
    char szNarrow[2048] = "";
    ::WideCharToMultiByte(CP_ACP, 0, strCommandLine.c_str(), -1, szNarrow, sizeof szNarrow - 1,
                          nullptr, nullptr);
    m_strCommandLine = szNarrow;
    std::wstring strMutable = strCommandLine;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // A bare program name is looked for in the caller's current directory, not the new one's:
    // the test moves there for the call.
    wchar_t szOwnDirectory[MAX_PATH] = L"";
    ::GetCurrentDirectoryW(MAX_PATH, szOwnDirectory);
    if (!strDirectory.empty())
        ::SetCurrentDirectoryW(strDirectory.c_str());
    // Suspended until its window creations are watched, so that none is missed.
    const BOOL bCreated = ::CreateProcessW(
        nullptr, &strMutable[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
        strDirectory.empty() ? nullptr : strDirectory.c_str(), &si, &m_pi);
    ::SetCurrentDirectoryW(szOwnDirectory);
    if (!bCreated)
        return false;
    Reset(m_pi.dwProcessId, m_pi.dwThreadId);
    m_nWindowsMade = 0;
    m_hWindowEvents = ::SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr,
                                        OnWindowEvent, m_pi.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    if (m_hWindowEvents)
        WindowCounters()[m_hWindowEvents] = &m_nWindowsMade;
    ::ResumeThread(m_pi.hThread);
    return true;
}

bool CAppProcess::StartFromUnix(const std::wstring& strVariables, const std::wstring& strExePath,
                                AppStart eStart) {
    End();
    Reset(0, 0);
    m_strCommandLine.clear();
    if (!StartUnixProgram(L"Z:\\usr\\bin\\env " + strVariables + L" wine \"" + strExePath + L"\""))
        return false;
    PumpUntil(
        [this] {
            const DWORD nProcessId = RunningProgram().nProcessId;
            if (nProcessId != 0)
                m_pi.hProcess = ::OpenProcess(PROCESS_TERMINATE |
                                                  PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE,
                                              FALSE, nProcessId);
            m_pi.dwProcessId = m_pi.hProcess ? nProcessId : 0;
            return m_pi.hProcess != nullptr;
        },
        20000);
    Reset(m_pi.dwProcessId, 0);
    return m_pi.hProcess && WaitForWindows(eStart);
}

// A shown window is visible a moment before the show activates it: a test that gave the
// foreground to a window of its own in that moment would lose it to the program. So a start
// that shows the window has ended once the window is in front.
bool CAppProcess::WaitForWindows(AppStart eStart) {
    PumpUntil(
        [this, eStart] {
            return (FindWindows(eStart) &&
                    (eStart != START_SHOWN || ::GetForegroundWindow() == m_hMain)) ||
                   !IsRunning();
        },
        20000);
    return m_hMain && (::IsWindowVisible(m_hMain) != FALSE) == (eStart == START_SHOWN);
}

void CALLBACK CAppProcess::OnWindowEvent(HWINEVENTHOOK hHook, DWORD /*nEvent*/, HWND /*hWnd*/,
                                         LONG nObject, LONG nChild, DWORD /*nThread*/,
                                         DWORD /*nTimeMs*/) {
    const auto it = WindowCounters().find(hHook);
    if (it != WindowCounters().end() && nObject == OBJID_WINDOW && nChild == CHILDID_SELF)
        ++*it->second;
}

// A shown window has made its pages; a hidden one is taken once all three are there.
bool CAppProcess::FindWindows(AppStart eStart) {
    const HWND hMain = FindOwnedDialog(m_pi.dwProcessId, IDC_TAB);
    if (!hMain || (eStart == START_SHOWN && !::IsWindowVisible(hMain)))
        return false;
    return Attach(hMain) || eStart == START_SHOWN;
}

bool CAppProcess::IsRunning() const {
    return m_pi.hProcess && ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

bool CAppProcess::WaitForExit(DWORD nTimeoutMs) {
    const bool bEnded = !m_pi.hProcess || PumpUntil([this] { return !IsRunning(); }, nTimeoutMs);
    // The reports of its last moments are on their way in this thread's queue.
    PumpPending();
    return bEnded;
}

DWORD CAppProcess::ExitCode() const {
    DWORD nCode = STILL_ACTIVE;
    if (!m_pi.hProcess || !::GetExitCodeProcess(m_pi.hProcess, &nCode))
        return STILL_ACTIVE;
    return nCode;
}

LONGLONG CAppProcess::LifetimeMs() const {
    FILETIME ftCreated{}, ftEnded{}, ftKernel{}, ftUser{};
    if (IsRunning() || !::GetProcessTimes(m_pi.hProcess, &ftCreated, &ftEnded, &ftKernel, &ftUser))
        return -1;
    return FileTimeMs(ftEnded) - FileTimeMs(ftCreated);
}

void CAppProcess::End() {
    if (!m_pi.hProcess)
        return;
    if (IsRunning()) {
        // Close whatever is open on top of the main window first, then the main window.
        if (HWND hRest = RestScreen()) {
            if (HWND hBox = MessageBoxOf(hRest))
                PostCommand(hBox, IDOK);
            PostCommand(hRest, IDCANCEL);
        }
        if (m_hMain)
            PostCommand(m_hMain, IDCANCEL);
        if (!WaitForExit(5000)) {
            ::TerminateProcess(m_pi.hProcess, 1);
            ::WaitForSingleObject(m_pi.hProcess, 5000);
        }
    }
    if (m_hWindowEvents) {
        ::UnhookWinEvent(m_hWindowEvents);
        WindowCounters().erase(m_hWindowEvents);
        m_hWindowEvents = nullptr;
    }
    ::CloseHandle(m_pi.hThread);
    ::CloseHandle(m_pi.hProcess);
    m_pi = PROCESS_INFORMATION{};
}

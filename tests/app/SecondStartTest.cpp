// One program per user and session: a later start hands over to the program that runs and ends
// at once, without a window or an icon. A start by hand shows the running program's window, a
// start at logon asks for nothing. Nothing that runs, hangs, was killed or squats on the name can
// make a start hang or keep the program from running.
#include "AppTest.h"
#include "CaseName.h"
#include "Input.h"
#include "KeyProbe.h"
#include "RestDrive.h"
#include "SessionInstance.h"
#include "Win32Test.h"
#include "WindowQuery.h"

#include <sddl.h>

namespace {

// A later start that neither waits nor is held up by anything lives about as long as Wine takes
// to start and end a process (a few hundred ms); one that waited for a first program would live
// at least FIRST_START_WAIT_MS.
const LONGLONG QUICK_END_MS = FIRST_START_WAIT_MS;

// A window of the test's own that counts the show requests it gets, where a test makes it pass
// for a first program's main window.
class CRequestWindow {
public:
    CRequestWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SomnavelTestRequestWindow";
        ::RegisterClassW(&wc);
        s_nRequests = 0;
        m_hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   wc.hInstance, nullptr);
    }
    ~CRequestWindow() { ::DestroyWindow(m_hWnd); }
    CRequestWindow(const CRequestWindow&) = delete;
    CRequestWindow& operator=(const CRequestWindow&) = delete;

    HWND Window() const { return m_hWnd; }
    static int Requests() { return s_nRequests; }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
        if (nMsg == WM_STARTED_AGAIN)
            ++s_nRequests;
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
    static int s_nRequests;
};

int CRequestWindow::s_nRequests = 0;

// The record of a session object, open for writing.
class CRecordView {
public:
    explicit CRecordView(HANDLE hMapping)
        : m_pRecord(static_cast<SessionRecord*>(
              hMapping ? ::MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, sizeof(SessionRecord))
                       : nullptr)) {}
    ~CRecordView() {
        if (m_pRecord)
            ::UnmapViewOfFile(m_pRecord);
    }
    CRecordView(const CRecordView&) = delete;
    CRecordView& operator=(const CRecordView&) = delete;

    bool Write(DWORD nProcessId, HWND hWnd) {
        if (!m_pRecord)
            return false;
        m_pRecord->nProcessId = nProcessId;
        m_pRecord->nMainWindow = reinterpret_cast<UINT_PTR>(hWnd);
        return true;
    }

private:
    SessionRecord* m_pRecord;
};

// The program's own object, made by the test in the place of a first program, with a record of
// the test's choice.
class CStandInFirst {
public:
    CStandInFirst(DWORD nProcessId, HWND hWnd)
        : m_hMapping(::OpenFileMappingW(FILE_MAP_WRITE, FALSE, SessionObjectName().c_str())),
          m_view(m_hMapping) {
        m_bReady = m_instance.IsFirst() && m_view.Write(nProcessId, hWnd);
    }
    ~CStandInFirst() {
        if (m_hMapping)
            ::CloseHandle(m_hMapping);
    }
    CStandInFirst(const CStandInFirst&) = delete;
    CStandInFirst& operator=(const CStandInFirst&) = delete;

    bool IsReady() const { return m_bReady; }

private:
    CSessionInstance m_instance;
    HANDLE m_hMapping;
    CRecordView m_view;
    bool m_bReady = false;
};

// Somnavel.exe made suspended, so that it never runs: a first program that has not yet made
// its window, or (ended) one that was killed while starting.
class CSuspendedProgram {
public:
    CSuspendedProgram() {
        std::wstring strCommandLine = L"\"" + AppExePathW() + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        ::CreateProcessW(nullptr, &strCommandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                         nullptr, nullptr, &si, &m_pi);
    }
    ~CSuspendedProgram() {
        End();
        if (m_pi.hProcess) {
            ::CloseHandle(m_pi.hThread);
            ::CloseHandle(m_pi.hProcess);
        }
    }
    CSuspendedProgram(const CSuspendedProgram&) = delete;
    CSuspendedProgram& operator=(const CSuspendedProgram&) = delete;

    DWORD ProcessId() const { return m_pi.dwProcessId; }
    // The process stays known by its id while the test holds its handle.
    void End() {
        if (m_pi.hProcess && ::TerminateProcess(m_pi.hProcess, 1))
            ::WaitForSingleObject(m_pi.hProcess, 5000);
    }

private:
    PROCESS_INFORMATION m_pi{};
};

// The program's UI thread held still for the life of the object: a program that does not
// answer.
class CHeldThread {
public:
    explicit CHeldThread(DWORD nThreadId)
        : m_hThread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, nThreadId)) {
        m_bHeld = m_hThread && ::SuspendThread(m_hThread) != static_cast<DWORD>(-1);
    }
    ~CHeldThread() {
        if (m_bHeld)
            ::ResumeThread(m_hThread);
        if (m_hThread)
            ::CloseHandle(m_hThread);
    }
    CHeldThread(const CHeldThread&) = delete;
    CHeldThread& operator=(const CHeldThread&) = delete;

    bool IsHeld() const { return m_bHeld; }

private:
    HANDLE m_hThread;
    bool m_bHeld = false;
};

int CountRestScreens(const CAppProcess& app) {
    int nRestScreens = 0;
    for (HWND hWnd : FindTopLevelWindows(app.ProcessId(), "#32770"))
        nRestScreens += ::GetDlgItem(hWnd, IDC_REST_ELAPSED) != nullptr;
    return nRestScreens;
}

} // namespace

class SecondStartTest : public AppTest {
protected:
    // Starts Somnavel.exe once more (pszArguments after its path) and waits for its end: exit
    // code 0, no window made and no tray call of any window but hFirst's (the running program's,
    // or null where none runs). Returns the start's lifetime in ms.
    LONGLONG StartAgain(const char* pszArguments, HWND hFirst) {
        const size_t nRecordsFrom = m_observer.Count();
        CAppProcess again;
        if (!again.Launch(pszArguments)) {
            ADD_FAILURE() << "Somnavel.exe could not be started";
            return -1;
        }
        if (!again.WaitForExit()) {
            ADD_FAILURE() << "the later start keeps running: " << again.CommandLine();
            return -1;
        }
        EXPECT_EQ(0u, again.ExitCode());
        EXPECT_EQ(0, again.WindowsMade()) << "the later start made a window";
        for (const TrayRecord& record : m_observer.RecordsFrom(nRecordsFrom))
            EXPECT_EQ(hFirst, record.hWnd) << "a tray call of another window";
        return again.LifetimeMs();
    }
};

namespace {

enum FirstState {
    FIRST_HIDDEN,     // hidden with "确定" on the rest page
    FIRST_MINIMISED,  // minimised on the rest page
    FIRST_BEHIND,     // shown on the rest page, another window in front
    FIRST_NEVER_SHOWN // started at logon, the window never shown
};

struct AgainCase {
    const char* pszName;
    FirstState eFirst;
    const char* pszArguments; // of the later start
    bool bShows;
};

} // namespace

class StartAgainTest : public SecondStartTest, public testing::WithParamInterface<AgainCase> {};

// A start by hand brings the running program's window to the front as it was, with its page, a
// minimised one restored; a start at logon leaves everything as it was. Either way the later
// start ends at once and the program runs on, one icon in the tray.
TEST_P(StartAgainTest, ShowsTheRunningProgramWhenStartedByHand) {
    const AgainCase& again = GetParam();
    CKeyProbe probe;
    const bool bQuiet = again.eFirst == FIRST_NEVER_SHOWN;
    ASSERT_TRUE(Start(m_app, bQuiet ? "/autostart" : "", bQuiet ? START_IN_TRAY : START_SHOWN));
    const HWND hMain = m_app.MainWindow();
    if (!bQuiet)
        m_app.SelectTab(PAGE_REST);
    ASSERT_TRUE(m_app.Flush());
    ASSERT_TRUE(probe.TakeFocus());
    if (again.eFirst == FIRST_HIDDEN) {
        ASSERT_TRUE(m_app.HideInactive());
    } else if (again.eFirst == FIRST_MINIMISED) {
        ::PostMessageW(hMain, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(m_app.Flush());
        ASSERT_TRUE(::IsIconic(hMain));
        ASSERT_TRUE(probe.TakeFocus());
    }
    const bool bWasVisible = ::IsWindowVisible(hMain) != FALSE;

    const LONGLONG nLifetimeMs = StartAgain(again.pszArguments, hMain);
    EXPECT_LT(nLifetimeMs, QUICK_END_MS);
    if (again.bShows) {
        EXPECT_TRUE(PumpUntil([hMain] {
            return ::IsWindowVisible(hMain) && !::IsIconic(hMain) &&
                   ::GetForegroundWindow() == hMain;
        })) << "the window did not come to the front";
    }
    // Whatever the later start posted was posted before it ended, and is handled by now.
    ASSERT_TRUE(m_app.Flush());
    if (again.bShows) {
        EXPECT_TRUE(::IsWindowVisible(hMain));
        EXPECT_FALSE(::IsIconic(hMain));
        EXPECT_EQ(hMain, ::GetForegroundWindow());
        EXPECT_TRUE(::IsWindowEnabled(hMain));
        const AppPage ePage = bQuiet ? PAGE_BASIC : PAGE_REST;
        EXPECT_EQ(ePage, m_app.SelectedTab());
        for (AppPage eOther : {PAGE_BASIC, PAGE_REST, PAGE_ABOUT})
            EXPECT_EQ(eOther == ePage, ::IsWindowVisible(m_app.Page(eOther)) != FALSE)
                << "page " << eOther;
    } else {
        EXPECT_EQ(bWasVisible, ::IsWindowVisible(hMain) != FALSE);
        EXPECT_EQ(again.eFirst == FIRST_MINIMISED, ::IsIconic(hMain) != FALSE);
        EXPECT_EQ(probe.Window(), ::GetForegroundWindow());
    }
    EXPECT_TRUE(m_app.IsRunning());
    EXPECT_EQ(m_nIconsBefore + 1, CountTrayIcons());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartAgainTest,
    testing::Values(
        AgainCase{"ByHandShowsTheHiddenWindow", FIRST_HIDDEN, "", true},
        AgainCase{"ByHandRestoresTheMinimisedWindow", FIRST_MINIMISED, "", true},
        AgainCase{"ByHandBringsTheWindowToTheFront", FIRST_BEHIND, "", true},
        AgainCase{"ByHandShowsTheWindowOfAStartAtLogon", FIRST_NEVER_SHOWN, "", true},
        AgainCase{"AtLogonLeavesTheHiddenWindowHidden", FIRST_HIDDEN, "/autostart", false},
        AgainCase{"AtLogonLeavesTheMinimisedWindow", FIRST_MINIMISED, "/autostart", false},
        AgainCase{"AtLogonAfterAStartAtLogon", FIRST_NEVER_SHOWN, "/autostart", false}),
    CaseName());

// A start by hand during a rest changes nothing of the rest: one rest screen, topmost and in
// front, and keys are still swallowed. The window shows behind the rest screen and is there when
// the rest ends.
TEST_F(SecondStartTest, DuringARestTheRestScreenKeepsTheFrontAndTheKeys) {
    CKeyProbe probe; // made before the program: its hook is called after the rest screen's
    ASSERT_TRUE(probe.IsReady());
    ASSERT_TRUE(Start());
    const HWND hMain = m_app.MainWindow();
    ASSERT_TRUE(probe.TakeFocus());
    ASSERT_TRUE(m_app.HideInactive());
    ASSERT_LT(2, DriveToFinalSeconds(m_app, 5));
    PostTicksToTheRest(m_app);
    const HWND hRest = WaitForRestScreen(m_app);
    ASSERT_NE(nullptr, hRest);
    ASSERT_TRUE(PumpUntil([hRest] { return ::GetForegroundWindow() == hRest; }));
    ASSERT_TRUE(m_app.Flush());

    EXPECT_LT(StartAgain("", hMain), QUICK_END_MS);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(1, CountRestScreens(m_app));
    EXPECT_EQ(hRest, m_app.RestScreen());
    EXPECT_EQ(hRest, ::GetForegroundWindow()) << "the rest screen lost the foreground";
    EXPECT_NE(0, ::GetWindowLongW(hRest, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(::IsWindowVisible(hMain)) << "the window is not there for after the rest";
    EXPECT_FALSE(::IsWindowEnabled(hMain));

    // SendInput returns once every low-level hook has decided about its keys, so the probe's
    // count is final when it returns. (A hook of the test's made now would not tell when a key
    // from the X server has been decided: the rest screen installs its hook anew every second,
    // ahead of any hook made before, and swallows the key before that hook sees it. Nothing here
    // depends on the keyboard state that only the X server's keys keep.)
    const int nPassed = probe.HookEvents();
    PressKey('K');
    PressKey(VK_RETURN);
    EXPECT_EQ(nPassed, probe.HookEvents()) << "a key got past the rest screen";

    ASSERT_TRUE(EndTheRestWithAClick(m_app, hRest));
    EXPECT_TRUE(::IsWindowVisible(hMain));
    EXPECT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == probe.Window(); }))
        << "the foreground did not go back to the window the user had";
}

// Two starts at the same moment: exactly one program remains, with one icon; the other ends with
// exit code 0 and no window. The window shows when either start was by hand: at logon and by
// hand at once, the start by hand may come while the other has no window yet. A few rounds of
// each, since the two race.
TEST_F(SecondStartTest, TwoStartsAtOnceLeaveOneProgram) {
    const std::pair<const char*, const char*> starts[] = {
        {"", ""},           {"", ""},           {"/autostart", "/autostart"},
        {"/autostart", ""}, {"/autostart", ""}, {"/autostart", ""},
        {"", "/autostart"}};
    for (const auto& start : starts) {
        SCOPED_TRACE(std::string("arguments \"") + start.first + "\", then \"" + start.second +
                     "\"");
        const bool bShown = !*start.first || !*start.second;
        const int nIcons = CountTrayIcons();
        CAppProcess first;
        CAppProcess second;
        ASSERT_TRUE(first.Launch(start.first));
        ASSERT_TRUE(second.Launch(start.second));
        ASSERT_TRUE(PumpUntil([&] { return !first.IsRunning() || !second.IsRunning(); }, 20000))
            << "both keep running";
        CAppProcess& ended = first.IsRunning() ? second : first;
        CAppProcess& runs = first.IsRunning() ? first : second;
        ASSERT_TRUE(ended.WaitForExit());
        EXPECT_EQ(0u, ended.ExitCode());
        EXPECT_EQ(0, ended.WindowsMade());
        ASSERT_TRUE(runs.WaitForWindows(bShown ? START_SHOWN : START_IN_TRAY))
            << "the one that runs did not come up " << (bShown ? "shown" : "in the tray");
        EXPECT_TRUE(PumpUntil([&] { return CountTrayIcons() == nIcons + 1; }))
            << CountTrayIcons() - nIcons << " icons";
        ASSERT_TRUE(runs.Flush());
        EXPECT_TRUE(runs.IsRunning());
        EXPECT_LT(0, runs.WindowsMade()) << "window creations are not reported: none would count";
        EXPECT_EQ(bShown, ::IsWindowVisible(runs.MainWindow()) != FALSE);
        EXPECT_EQ(nIcons + 1, CountTrayIcons());
        runs.End();
        EXPECT_TRUE(PumpUntil([&] { return CountTrayIcons() == nIcons; }));
    }
}

// A program that was killed leaves nothing behind that keeps the next start from running; the
// next one is the program then, and a start by hand shows it.
TEST_F(SecondStartTest, AKilledProgramDoesNotKeepTheNextFromRunning) {
    // The observer plays the shell: a killed program's icon would stay in Wine's tray for the
    // tests that follow.
    m_observer.AnswerCalls([](const TrayRecord&) { return true; });
    {
        CAppProcess killed;
        ASSERT_TRUE(Start(killed));
        const HANDLE hProcess = ::OpenProcess(PROCESS_TERMINATE, FALSE, killed.ProcessId());
        ASSERT_NE(nullptr, hProcess);
        ::TerminateProcess(hProcess, 1);
        ::CloseHandle(hProcess);
        ASSERT_TRUE(killed.WaitForExit());
    }
    const size_t nRecordsFrom = m_observer.Count();
    ASSERT_TRUE(Start());
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), RecordsSince(nRecordsFrom).front().nMessage);

    CKeyProbe probe;
    ASSERT_TRUE(probe.TakeFocus());
    ASSERT_TRUE(m_app.HideInactive());
    EXPECT_LT(StartAgain("", m_app.MainWindow()), QUICK_END_MS);
    const HWND hMain = m_app.MainWindow();
    EXPECT_TRUE(PumpUntil([hMain] { return ::GetForegroundWindow() == hMain; }))
        << "the program that runs now was not shown";
}

// A program whose user-interface thread hangs does not hold a later start: it ends at once,
// and the hung program shows its window once it answers again.
TEST_F(SecondStartTest, AProgramThatDoesNotAnswerDoesNotHoldALaterStart) {
    CKeyProbe probe;
    ASSERT_TRUE(Start());
    const HWND hMain = m_app.MainWindow();
    ASSERT_TRUE(probe.TakeFocus());
    ASSERT_TRUE(m_app.HideInactive());
    const int nIcons = CountTrayIcons();
    {
        const CHeldThread held(m_app.ThreadId());
        ASSERT_TRUE(held.IsHeld());
        EXPECT_LT(StartAgain("", hMain), QUICK_END_MS);
        EXPECT_FALSE(::IsWindowVisible(hMain));
        EXPECT_EQ(nIcons, CountTrayIcons());
    }
    EXPECT_TRUE(PumpUntil([hMain] { return ::GetForegroundWindow() == hMain; }))
        << "the request was lost";
}

namespace {

enum StandIn {
    STAND_IN_STARTING, // a program that has not made its window yet (suspended)
    STAND_IN_KILLED,   // a program killed before it made its window
    STAND_IN_NO_ID,    // the moment between the object's making and its first write
    STAND_IN_TEST      // the test, whose window answers
};

struct StandInCase {
    const char* pszName;
    StandIn eProcess;
    bool bWindow; // the record names the test's window, else none yet
    const char* pszArguments;
    bool bWaits; // the later start waits the whole bound
    bool bAsked; // the test's window gets the request
};

} // namespace

class StandInTest : public SecondStartTest, public testing::WithParamInterface<StandInCase> {};

// The object as a first program leaves it at moments a real one passes too fast to catch: a
// later start waits for a first program without a window no longer than the bound, asks only a
// window of the process the record names, and in any case ends with exit code 0 and no window.
TEST_P(StandInTest, LaterStartEndsWithinTheBound) {
    const StandInCase& standIn = GetParam();
    CSuspendedProgram program;
    if (standIn.eProcess == STAND_IN_STARTING || standIn.eProcess == STAND_IN_KILLED) {
        ASSERT_NE(0u, program.ProcessId());
    }
    if (standIn.eProcess == STAND_IN_KILLED)
        program.End();
    const CRequestWindow window;
    ASSERT_NE(nullptr, window.Window());
    DWORD nProcessId = 0;
    if (standIn.eProcess == STAND_IN_TEST)
        nProcessId = ::GetCurrentProcessId();
    else if (standIn.eProcess != STAND_IN_NO_ID)
        nProcessId = program.ProcessId();
    const CStandInFirst first(nProcessId, standIn.bWindow ? window.Window() : nullptr);
    ASSERT_TRUE(first.IsReady()) << "the object exists already: does a program still run?";

    const LONGLONG nLifetimeMs = StartAgain(standIn.pszArguments, nullptr);
    if (standIn.bWaits) {
        EXPECT_LE(static_cast<LONGLONG>(FIRST_START_WAIT_MS) - 100, nLifetimeMs);
        EXPECT_GT(static_cast<LONGLONG>(FIRST_START_WAIT_MS) + 3000, nLifetimeMs);
    } else {
        EXPECT_LT(nLifetimeMs, QUICK_END_MS);
    }
    PumpPending();
    EXPECT_EQ(standIn.bAsked ? 1 : 0, CRequestWindow::Requests());
}

INSTANTIATE_TEST_SUITE_P(
    Records, StandInTest,
    testing::Values(
        StandInCase{"StillStarting", STAND_IN_STARTING, false, "", true, false},
        StandInCase{"WindowOfAnotherProcess", STAND_IN_STARTING, true, "", false, false},
        StandInCase{"KilledWhileStarting", STAND_IN_KILLED, false, "", false, false},
        StandInCase{"NoProcessIdYet", STAND_IN_NO_ID, true, "", false, false},
        StandInCase{"Answering", STAND_IN_TEST, true, "", false, true},
        StandInCase{"AnsweringAtLogon", STAND_IN_TEST, true, "/autostart", false, false}),
    CaseName());

namespace {

// What someone else may have made under the program's name first.
enum SquatKind { SQUAT_MAPPING, SQUAT_EVENT };

struct SquatCase {
    const char* pszName;
    SquatKind eKind;
    const wchar_t* pszSecurity; // owner and access in SDDL; "$" stands for the user's SID
    bool bOtherUsersName;       // named for another account instead of ours
};

// An account that is not the test's.
const wchar_t OTHER_USER[] = L"S-1-5-21-1-2-3-4242";

// An object of the program's name (or another account's) made by someone else.
class CSquatter {
public:
    CSquatter(const SquatCase& squat, HWND hWnd) {
        std::wstring strName = SessionObjectName();
        const size_t nSid = strName.find(L"S-1-");
        if (nSid == std::wstring::npos)
            return;
        const std::wstring strUser = strName.substr(nSid);
        if (squat.bOtherUsersName)
            strName = strName.substr(0, nSid) + OTHER_USER;
        std::wstring strSecurity = squat.pszSecurity;
        for (size_t n = strSecurity.find(L'$'); n != std::wstring::npos; n = strSecurity.find(L'$'))
            strSecurity.replace(n, 1, strUser);
        PSECURITY_DESCRIPTOR pDescriptor = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
                strSecurity.c_str(), SDDL_REVISION_1, &pDescriptor, nullptr))
            return;
        SECURITY_ATTRIBUTES sa{sizeof sa, pDescriptor, FALSE};
        if (squat.eKind == SQUAT_EVENT) {
            m_hObject = ::CreateEventW(&sa, TRUE, FALSE, strName.c_str());
            m_bReady = m_hObject && ::GetLastError() != ERROR_ALREADY_EXISTS;
        } else {
            m_hObject = ::CreateFileMappingW(INVALID_HANDLE_VALUE, &sa, PAGE_READWRITE, 0,
                                             sizeof(SessionRecord), strName.c_str());
            m_bReady = m_hObject && ::GetLastError() != ERROR_ALREADY_EXISTS &&
                       CRecordView(m_hObject).Write(::GetCurrentProcessId(), hWnd);
        }
        ::LocalFree(pDescriptor);
    }
    ~CSquatter() {
        if (m_hObject)
            ::CloseHandle(m_hObject);
    }
    CSquatter(const CSquatter&) = delete;
    CSquatter& operator=(const CSquatter&) = delete;

    bool IsReady() const { return m_bReady; }

private:
    HANDLE m_hObject = nullptr;
    bool m_bReady = false;
};

} // namespace

class SquatTest : public SecondStartTest, public testing::WithParamInterface<SquatCase> {};

// An object that another account made under our name, one that does not let us in, one of
// another kind, and another account's own: none keeps the program from starting as the one
// program, and none is asked to show anything. (Wine lets a test give an object any owner.)
TEST_P(SquatTest, ObjectOfSomeoneElseDoesNotKeepTheProgramFromStarting) {
    const CRequestWindow window;
    ASSERT_NE(nullptr, window.Window());
    const CSquatter squatter(GetParam(), window.Window());
    ASSERT_TRUE(squatter.IsReady()) << "the object could not be made";

    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(m_nIconsBefore + 1, CountTrayIcons());
    PumpPending();
    EXPECT_EQ(0, CRequestWindow::Requests());
}

INSTANTIATE_TEST_SUITE_P(
    Objects, SquatTest,
    testing::Values(SquatCase{"OwnedByAnotherAccount", SQUAT_MAPPING,
                              L"O:S-1-5-21-1-2-3-4242D:(A;;GA;;;WD)", false},
                    // Ours by its owner, but it does not let us in.
                    SquatCase{"DeniesUs", SQUAT_MAPPING, L"O:$D:(D;;GA;;;WD)", false},
                    SquatCase{"OtherKind", SQUAT_EVENT, L"O:$D:(A;;GA;;;WD)", false},
                    SquatCase{"AnotherAccountsOwn", SQUAT_MAPPING,
                              L"O:S-1-5-21-1-2-3-4242D:(A;;GA;;;WD)", true}),
    CaseName());

// What a rest gives back when it ends: the keyboard as the user left it (no key held down in
// the system's view) and the foreground to the window that had it before the rest; and the
// way out for a user without a mouse, Enter once the minimum has passed.
#include "CaseName.h"
#include "AppTest.h"
#include "Input.h"
#include "KeyProbe.h"
#include "ProgramIds.h"
#include "RestDrive.h"
#include "WindowQuery.h"

#include <memory>
#include <string>
#include <thread>

namespace {

// A key held when the rest begins and let go during it, pressed through the X server.
struct HeldKey {
    const char* pszX; // xdotool's name
    int nVirtualKey;
    // A letter pressed and let go during the rest, before the held key's release. Not with Alt:
    // let go after another key, Alt's release is a plain key-up; let go alone it is a system key's
    // (WM_SYSKEYUP), which the rest screen's hook must let through as well.
    bool bLetterBetween;
};

const HeldKey SHIFT_HELD{"Shift_L", VK_SHIFT, true};
const HeldKey ALT_HELD{"Alt_L", VK_MENU, false};

struct FocusCase {
    const char* pszName;
    bool bMainShown;          // the main window shows during the rest
    bool bMainHasFocus;       // else a window of the test has the keyboard
    bool bQuietStart = false; // started at logon, the window never shown
    HeldKey held = SHIFT_HELD;
};

bool IsForeground(HWND hWnd) {
    return PumpUntil([hWnd] { return ::GetForegroundWindow() == hWnd; }, 2000);
}

// Keys through the X server with a move of the pointer behind them. The program's thread takes
// them from the X server in order: once the pointer has moved, it has passed the keys on, and
// their calls to its hooks wait in its queue ahead of anything posted after.
bool XKeysTaken(const char* pszKeys) {
    POINT ptBefore{};
    ::GetCursorPos(&ptBefore);
    const std::string strActions = std::string(pszKeys) + " mousemove_relative -- -1 0";
    if (!XKeys(strActions.c_str()))
        return false;
    return PumpUntil([&] {
        POINT pt{};
        ::GetCursorPos(&pt);
        return pt.x != ptBefore.x;
    });
}

// A notification of another program, in a corner of the display: a topmost window that is not
// to be activated. Wine 8, unlike Windows, gives it the activation when the active window goes;
// a thread that took that would ask the X server for the focus, whose events hand the activation
// back to it at a moment of their own. So its thread takes no message until it is let go.
class CStillNotification {
public:
    CStillNotification() {
        HANDLE hReady = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_thread = std::thread([this, hReady] {
            m_hWnd = ::CreateWindowExA(
                WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                TestWindowClass("SomnavelTestNotification", ::DefWindowProcA), "notification",
                WS_POPUP, 0, 0, 150, 60, nullptr, nullptr, nullptr, nullptr);
            ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
            ::SetEvent(hReady);
            ::WaitForSingleObject(m_hRelease, INFINITE);
            ::DestroyWindow(m_hWnd);
        });
        ::WaitForSingleObject(hReady, 10000);
        ::CloseHandle(hReady);
    }
    ~CStillNotification() {
        ::SetEvent(m_hRelease);
        m_thread.join();
        ::CloseHandle(m_hRelease);
    }
    CStillNotification(const CStillNotification&) = delete;
    CStillNotification& operator=(const CStillNotification&) = delete;

    HWND Window() const { return m_hWnd; }

private:
    HANDLE m_hRelease = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND m_hWnd = nullptr;
    std::thread m_thread;
};

void PostRestSeconds(HWND hRest, int nSeconds) {
    for (int n = 0; n < nSeconds; ++n)
        ::PostMessageA(hRest, WM_TIMER, TIMER_REST_TICK, 0);
}

} // namespace

class RestGivesBackTest : public AppTest, public testing::WithParamInterface<FocusCase> {
protected:
    void TearDown() override {
        const HeldKey& held = GetParam().held;
        if (IsKeyDown(held.nVirtualKey)) {
            XKeys((std::string("keyup ") + held.pszX).c_str());
            PumpUntil([&] { return !IsKeyDown(held.nVirtualKey); }, 2000);
        }
        AppTest::TearDown();
    }
};

// A key (Shift, or Alt) is held when the rest begins and let go during it: the release passes,
// so the key reads up during the rest and after it. A key pressed and let go during the rest
// changes nothing. The foreground goes back to the window that had it, but never to the main
// window while that is hidden: keys would go to it, and an Esc would end the program.
TEST_P(RestGivesBackTest, KeyboardAndForegroundAsBeforeTheRest) {
    const FocusCase& focus = GetParam();
    const HeldKey& held = focus.held;
    CKeyProbe probe;
    ASSERT_TRUE(Start(m_app, focus.bQuietStart ? "/autostart" : "",
                      focus.bQuietStart ? START_IN_TRAY : START_SHOWN));
    const HWND hUser = focus.bMainHasFocus ? m_app.MainWindow() : probe.Window();
    if (focus.bMainHasFocus)
        ASSERT_TRUE(m_app.BringToFront());
    else
        ASSERT_TRUE(probe.TakeFocus());
    if (!focus.bMainShown && !focus.bQuietStart) {
        ASSERT_TRUE(m_app.HideInactive());
    }
    // Hiding the active main window handed the foreground on: it takes it back, hidden, as the
    // tray menu's call leaves it when the user had no window in front.
    if (focus.bMainHasFocus && !focus.bMainShown) {
        ASSERT_TRUE(m_app.BringToFront());
    }
    ASSERT_LT(4, DriveToFinalSeconds(m_app, 10));

    ASSERT_EQ(hUser, ::GetForegroundWindow());
    ASSERT_TRUE(XKeys((std::string("keydown ") + held.pszX).c_str())) << "xdotool could not be run";
    ASSERT_TRUE(PumpUntil([&] { return IsKeyDown(held.nVirtualKey); }, 5000));
    PostTicksToTheRest(m_app);
    const HWND hRest = WaitForRestScreen(m_app);
    ASSERT_NE(nullptr, hRest);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_TRUE(IsKeyDown(held.nVirtualKey));

    // A key pressed and let go during the rest comes first: once the held key reads up, the X
    // server has delivered both.
    const std::string strLetter = held.bLetterBetween ? "keydown a keyup a " : "";
    ASSERT_TRUE(XKeys((strLetter + "keyup " + held.pszX).c_str()));
    EXPECT_TRUE(PumpUntil([&] { return !IsKeyDown(held.nVirtualKey); }, 5000))
        << "the release of a key held into the rest was swallowed: it stays down";
    EXPECT_TRUE(IsKeyDown('A') == false) << "a key pressed during the rest reads down";

    ASSERT_TRUE(EndTheRestWithAClick(m_app, hRest));
    if (focus.bMainShown || !focus.bMainHasFocus) {
        EXPECT_TRUE(IsForeground(hUser)) << "the foreground did not come back";
    } else {
        ASSERT_TRUE(m_app.Flush()); // the rest has returned
        EXPECT_NE(hUser, ::GetForegroundWindow()) << "the hidden main window has the foreground";
    }
    EXPECT_EQ(focus.bMainShown, ::IsWindowVisible(m_app.MainWindow()) != FALSE);
    EXPECT_FALSE(IsKeyDown(held.nVirtualKey));
    if (!focus.bMainHasFocus) {
        EXPECT_TRUE(probe.KeyArrives('B')) << "keys do not reach the window the user had";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Foreground, RestGivesBackTest,
    testing::Values(FocusCase{"OtherWindowMainShown", true, false},
                    FocusCase{"OtherWindowMainHidden", false, false},
                    FocusCase{"MainWindow", true, true}, FocusCase{"MainWindowHidden", false, true},
                    FocusCase{"OtherWindowQuietStart", false, false, true},
                    FocusCase{"OtherWindowAltHeld", true, false, false, ALT_HELD}),
    CaseName());

// The user works in a window of another program, with the main window open right behind it
// and another window of the user's behind that. During the rest the user's window closes itself
// (a dialog with a time-out, a finished download) or stays. Afterwards the keyboard is with the
// user's work: that window if it is still there, else the user's window now in front, never the
// main window, where "c" (the exit button's mnemonic) and Esc would end the program. Nor to a
// notification on the screen, a window that is not to be activated (Wine gives it the activation
// when the rest screen goes; Windows passes it over).
struct HandBackCase {
    const char* pszName;
    bool bUserWindowCloses;
    bool bNotificationShown = false;
};

class RestHandBackTest : public AppTest, public testing::WithParamInterface<HandBackCase> {};

// The probe is made first, the main window shows above it, the user's window above that and
// with the keyboard: no window of the test's takes the foreground from another process's, which
// under Wine the X server's focus events may hand back to the one that had it.
TEST_P(RestHandBackTest, TheKeyboardGoesBackToTheUsersWorkNotToTheMainWindow) {
    CKeyProbe probe;
    ASSERT_TRUE(Start());
    const HWND hUser = ::CreateWindowExA(
        0, TestWindowClass("SomnavelTestUserWindow", ::DefWindowProcA), "user's window",
        WS_POPUP | WS_VISIBLE, 40, 40, 200, 120, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hUser);
    ::SetForegroundWindow(hUser);
    ASSERT_TRUE(IsForeground(hUser));
    ASSERT_LT(4, DriveToFinalSeconds(m_app, 10));
    PostTicksToTheRest(m_app);
    const HWND hRest = WaitForRestScreen(m_app);
    ASSERT_NE(nullptr, hRest);
    ASSERT_TRUE(m_app.Flush());
    // Under Wine the shell's tray is a window like any other, raised by Wine when its icons
    // change: the probe goes right behind the main window again.
    ::SetWindowPos(probe.Window(), m_app.MainWindow(), 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (GetParam().bUserWindowCloses)
        ::DestroyWindow(hUser);
    std::unique_ptr<CStillNotification> pNotification;
    if (GetParam().bNotificationShown) {
        pNotification = std::make_unique<CStillNotification>();
        ASSERT_NE(nullptr, pNotification->Window());
    }

    ASSERT_TRUE(EndTheRestWithAClick(m_app, hRest));
    ASSERT_TRUE(m_app.Flush());
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
    EXPECT_NE(m_app.MainWindow(), ::GetForegroundWindow()) << "the main window took the keyboard";
    if (!GetParam().bUserWindowCloses) {
        EXPECT_TRUE(IsForeground(hUser)) << "the user's window did not get the foreground back";
        ::DestroyWindow(hUser);
        return;
    }
    EXPECT_TRUE(IsForeground(probe.Window())) << "the user's window in front has no keyboard";
    // Keys through the X server go where the system's keyboard is. Under Wine the X focus does
    // not follow a foreground that another process hands over (measured: such keys reach no
    // window of Wine's), so what is seen here is that none reaches the main window; the bounded
    // wait is for an end that must not come.
    ASSERT_TRUE(XKeysTaken("key c key Escape")) << "xdotool could not be run";
    EXPECT_FALSE(m_app.WaitForExit(1000)) << "a key meant for the user ended the program";
}

INSTANTIATE_TEST_SUITE_P(UserWindow, RestHandBackTest,
                         testing::Values(HandBackCase{"ClosesDuringTheRest", true},
                                         HandBackCase{"ClosesWithANotificationShown", true, true},
                                         HandBackCase{"StaysOpen", false}),
                         CaseName());

// Ticks keep coming before and during the rest (the tick timer runs through it, and anything
// can post one too): one rest screen, no count and no text while it is up, one new work period
// after it, and keys reach other windows afterwards. The message that starts a rest which waited
// for a menu to close starts none, before the rest or during it.
class RestTicksTest : public AppTest {};

TEST_F(RestTicksTest, TicksDuringTheRestChangeNothing) {
    CKeyProbe probe;
    ASSERT_TRUE(Start());
    ::PostMessageA(m_app.MainWindow(), WM_REST_DUE, 0, 0);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(nullptr, m_app.RestScreen()) << "a rest began with no rest due";
    ASSERT_LT(2, DriveToFinalSeconds(m_app, 5));
    m_app.PostTicks(40);
    const HWND hRest = WaitForRestScreen(m_app);
    ASSERT_NE(nullptr, hRest);
    m_app.PostTicks(40);
    // Nor does the message that starts a rest which waited for a menu to close, now either.
    ::PostMessageA(m_app.MainWindow(), WM_REST_DUE, 0, 0);
    ASSERT_TRUE(m_app.Flush());
    int nRestScreens = 0;
    for (HWND hWnd : FindTopLevelWindows(m_app.ProcessId(), "#32770"))
        nRestScreens += ::GetDlgItem(hWnd, IDC_REST_ELAPSED) != nullptr;
    EXPECT_EQ(1, nRestScreens);
    EXPECT_EQ(hRest, m_app.RestScreen());
    EXPECT_EQ(L"00:00:01", m_app.CountdownText());
    EXPECT_EQ(TitleWith(L"00:00:01"), m_app.Caption());

    ASSERT_TRUE(EndTheRestWithAClick(m_app, hRest));
    EXPECT_EQ(nullptr, m_app.RestScreen());
    SendMouseNudge();
    m_app.PostTicks(2);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(nullptr, m_app.RestScreen()) << "a second rest followed";
    EXPECT_LT(3590, RemainingSeconds(m_app));
    ASSERT_TRUE(probe.TakeFocus());
    EXPECT_TRUE(probe.KeyArrives('A')) << "a rest screen's hook was left behind";
}

// A user without a mouse, on a physical keyboard: Enter and Space before the minimum change
// nothing (no reminder either: its box would need the mouse), Enter after it ends the rest as the
// button would. Neither the press nor the release reaches the window the user works in, which
// has the foreground again afterwards, and the system does not hold Enter down.
class RestKeyboardWayOutTest : public AppTest {
protected:
    // The program started, the probe's window the one the user works in, and a rest that has
    // lasted nRestSeconds: its screen, or null.
    HWND RestOf(CKeyProbe& probe, int nRestSeconds) {
        if (!Start() || !probe.TakeFocus() || DriveToFinalSeconds(m_app, 10) <= 4)
            return nullptr;
        PostTicksToTheRest(m_app);
        const HWND hRest = WaitForRestScreen(m_app);
        if (!hRest || !m_app.Flush())
            return nullptr;
        PostRestSeconds(hRest, nRestSeconds - RestSeconds(hRest));
        return m_app.Flush() ? hRest : nullptr;
    }
};

TEST_F(RestKeyboardWayOutTest, EnterEndsTheRestOnceTheMinimumHasPassedAndNotBefore) {
    CKeyProbe probe;
    const HWND hRest = RestOf(probe, 57);
    ASSERT_NE(nullptr, hRest);
    const int nKeyDowns = probe.WindowKeyDowns(), nHookEvents = probe.HookEvents();

    ASSERT_TRUE(XKeysTaken("key Return key space")) << "xdotool could not be run";
    ASSERT_TRUE(m_app.Flush());
    ASSERT_GT(MIN_REST_SECONDS, RestSeconds(hRest)) << "the keys came after the minimum";
    EXPECT_EQ(hRest, m_app.RestScreen()) << "a key ended the rest before the minimum";
    EXPECT_EQ(nullptr, m_app.MessageBoxOf(hRest)) << "a key brought the reminder";

    PostRestSeconds(hRest, MIN_REST_SECONDS + 1 - RestSeconds(hRest));
    ASSERT_TRUE(m_app.Flush());
    ASSERT_TRUE(XKeys("key Return"));
    ASSERT_TRUE(PumpUntil([&] { return m_app.RestScreen() == nullptr; }))
        << "Enter after the minimum did not end the rest";
    EXPECT_TRUE(IsForeground(probe.Window()));
    EXPECT_EQ(nKeyDowns, probe.WindowKeyDowns()) << "a key reached the user's window";
    EXPECT_EQ(nHookEvents, probe.HookEvents()) << "a key reached a hook below the rest's";
    EXPECT_FALSE(IsKeyDown(VK_RETURN));
    EXPECT_TRUE(probe.KeyArrives('B')) << "keys do not reach the window the user had";
    m_app.PostTick();
    ASSERT_TRUE(m_app.Flush());
    EXPECT_LT(3590, RemainingSeconds(m_app)) << "no new work period";
}

// The user clicked the button early and the reminder is still open when the minimum passes:
// Enter, on a physical keyboard, ends the rest and the box with it, and reaches no window.
TEST_F(RestKeyboardWayOutTest, EnterWithTheReminderOpenAfterTheMinimumEndsTheRestAndTheBox) {
    CKeyProbe probe;
    const HWND hRest = RestOf(probe, 30);
    ASSERT_NE(nullptr, hRest);
    const HWND hButton = ::GetDlgItem(hRest, IDOK);
    const int nMiddle = ::GetSystemMetrics(SM_CYSCREEN) / 2;
    RECT rc{};
    ASSERT_TRUE(PumpUntil([&] {
        ::GetWindowRect(hButton, &rc);
        return rc.top <= nMiddle && rc.bottom >= nMiddle;
    }));
    ClickAt(CenterOf(rc));
    ParkPointer();
    HWND hBox = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (hBox = m_app.MessageBoxOf(hRest)) != nullptr; }))
        << "an early click brought no reminder";
    PostRestSeconds(hRest, 62 - RestSeconds(hRest));
    ASSERT_TRUE(m_app.Flush());
    ASSERT_EQ(62, RestSeconds(hRest));
    const int nKeyDowns = probe.WindowKeyDowns(), nHookEvents = probe.HookEvents();

    ASSERT_TRUE(XKeys("key Return")) << "xdotool could not be run";
    EXPECT_TRUE(PumpUntil([&] { return m_app.RestScreen() == nullptr; }))
        << "Enter with the reminder open did not end the rest";
    EXPECT_FALSE(::IsWindow(hBox)) << "the reminder outlived the rest";
    EXPECT_TRUE(IsForeground(probe.Window()));
    EXPECT_EQ(nKeyDowns, probe.WindowKeyDowns()) << "a key reached the user's window";
    EXPECT_EQ(nHookEvents, probe.HookEvents()) << "a key reached a hook below the rest's";
    EXPECT_FALSE(IsKeyDown(VK_RETURN));
}

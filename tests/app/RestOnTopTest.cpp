// The rest screen and the topmost windows beside it: a restarted shell's new taskbar, made
// after the rest screen and so above it, goes below it again when the shell announces itself;
// windows of other programs that put themselves above it (a notification over its button, a
// player that raises itself) are covered again at the next rest second, without the foreground
// changing hands; a topmost window that the user brings up during the rest (Task Manager, which
// is how a user ends a program that holds the screen) stays above it and usable.
#include "AppTest.h"
#include "Input.h"
#include "KeyProbe.h"
#include "RestDrive.h"
#include "ShellMessages.h"
#include "WindowQuery.h"

#include <atomic>

namespace {

// A topmost window of the test's own thread, as the shell's taskbar or Task Manager is; it
// counts the clicks it gets.
class CTopmostWindow {
public:
    CTopmostWindow(const RECT& rc, bool bActivate) {
        const char* pszClass = TestWindowClass("SomnavelTestTopmost", WndProc, 0,
                                               static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST | (bActivate ? 0 : WS_EX_NOACTIVATE), pszClass,
                                   "topmost", WS_POPUP, rc.left, rc.top, rc.right - rc.left,
                                   rc.bottom - rc.top, nullptr, nullptr, nullptr, this);
        ::ShowWindow(m_hWnd, bActivate ? SW_SHOW : SW_SHOWNOACTIVATE);
        if (bActivate)
            ::SetForegroundWindow(m_hWnd);
    }
    ~CTopmostWindow() { ::DestroyWindow(m_hWnd); }
    // To the top of the topmost windows, as a program that wants to be seen puts itself there.
    void Raise() const {
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        PumpPending();
    }
    CTopmostWindow(const CTopmostWindow&) = delete;
    CTopmostWindow& operator=(const CTopmostWindow&) = delete;

    HWND Window() const { return m_hWnd; }
    int Clicks() const { return m_nClicks.load(); }
    // Wine's X11 driver takes a window that X reports exposed for the top one there, and raises
    // it in the system's z-order when it handles the exposure, whatever the system's order says
    // by then: the window must have painted before the test's z-order means anything.
    bool WaitUntilPainted() const {
        return PumpUntil([this] { return m_nPaints.load() > 0; });
    }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
        CTopmostWindow* pThis = WindowObject<CTopmostWindow>(hWnd, nMsg, lParam);
        if (nMsg == WM_LBUTTONDOWN && pThis)
            ++pThis->m_nClicks;
        if (nMsg == WM_PAINT && pThis)
            ++pThis->m_nPaints;
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
    std::atomic<int> m_nClicks{0};
    std::atomic<int> m_nPaints{0};
};

// True when hUpper stands above hLower in the z-order of top-level windows.
bool IsAbove(HWND hUpper, HWND hLower) {
    for (HWND hWnd = ::GetWindow(hUpper, GW_HWNDNEXT); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        if (hWnd == hLower)
            return true;
    return false;
}

} // namespace

// Each the rest screen's, or each another's: the middle and the four corners of the display,
// and the middle of the continue button.
bool ShowsEverywhere(HWND hWnd, HWND hRest) {
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    RECT rcButton{};
    ::GetWindowRect(::GetDlgItem(hRest, IDOK), &rcButton);
    for (const POINT pt : {POINT{cx / 2, cy / 2}, POINT{0, 0}, POINT{cx - 1, 0}, POINT{0, cy - 1},
                           POINT{cx - 1, cy - 1}, CenterOf(rcButton)})
        if (TopLevelAt(pt) != hWnd)
            return false;
    return true;
}

void PostRestSecond(HWND hRest) { ::PostMessageA(hRest, WM_TIMER, TIMER_REST_TICK, 0); }

class RestOnTopTest : public AppTest {
protected:
    HWND StartTheRest() {
        if (!Start() || DriveToFinalSeconds(m_app, 5) < 2)
            return nullptr;
        PostTicksToTheRest(m_app);
        const HWND hRest = WaitForRestScreen(m_app);
        return hRest && m_app.Flush() ? hRest : nullptr;
    }
};

// The shell's new taskbar along the bottom of the display; the user works in another window.
TEST_F(RestOnTopTest, ARestartedShellsTaskbarGoesBackBelowTheRestScreen) {
    CKeyProbe probe;
    const HWND hRest = StartTheRest();
    ASSERT_NE(nullptr, hRest);
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    // The foreground first: the activation raises the user's window in X, which would expose
    // the bar anew.
    ASSERT_TRUE(probe.TakeFocus());
    const CTopmostWindow bar({0, cy - 30, cx, cy}, false);
    ASSERT_TRUE(bar.WaitUntilPainted());
    ASSERT_TRUE(IsAbove(bar.Window(), hRest)) << "a topmost window made later is not above";

    ::SendNotifyMessageW(HWND_BROADCAST, WM_TASKBARCREATED, 0, 0);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_TRUE(IsAbove(hRest, bar.Window())) << "the taskbar stays above the rest screen";
    EXPECT_EQ(probe.Window(), ::GetForegroundWindow()) << "the rest screen took the activation";
    EXPECT_EQ(hRest, TopLevelAt({cx / 2, cy - 10}));
    EXPECT_TRUE(EndTheRestWithAClick(m_app, hRest));
}

// Task Manager, brought up and activated over the rest screen, through the program's own ticks
// (the work timer that installs the rest screen's hook anew each second, and the rest's timer)
// and then real seconds of them.
TEST_F(RestOnTopTest, ATopmostWindowTheUserBringsUpStaysAboveTheRestScreen) {
    const HWND hRest = StartTheRest();
    ASSERT_NE(nullptr, hRest);
    const CTopmostWindow taskManager({20, 20, 260, 200}, true);
    ASSERT_TRUE(taskManager.WaitUntilPainted());
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == taskManager.Window(); }));
    ASSERT_TRUE(IsAbove(taskManager.Window(), hRest));

    m_app.PostTicks(10);
    for (int n = 0; n < 10; ++n)
        PostRestSecond(hRest);
    ASSERT_TRUE(m_app.Flush());
    const int nSeconds = RestSeconds(hRest);
    ASSERT_TRUE(PumpUntil([&] { return RestSeconds(hRest) >= nSeconds + 2; }))
        << "the rest screen's own timer does not tick";
    ASSERT_TRUE(m_app.Flush());
    EXPECT_TRUE(IsAbove(taskManager.Window(), hRest)) << "the rest screen came back above it";
    EXPECT_EQ(taskManager.Window(), ::GetForegroundWindow());

    ClickAt(CenterOf({20, 20, 260, 200}));
    EXPECT_TRUE(PumpUntil([&] { return taskManager.Clicks() == 1; }))
        << "a click on the window did not reach it";
    ParkPointer();
    EXPECT_TRUE(EndTheRestWithAClick(m_app, hRest));
}

// A notification of another program that shows itself over the continue button, without taking
// the keyboard: the next rest second covers it again, the user's window keeps the foreground, and
// a click on the button after the minimum ends the rest.
TEST_F(RestOnTopTest, AWindowShownOverTheButtonIsCoveredAgainAtTheNextRestSecond) {
    CKeyProbe probe;
    const HWND hRest = StartTheRest();
    ASSERT_NE(nullptr, hRest);
    ASSERT_TRUE(probe.TakeFocus());
    ASSERT_TRUE(m_app.Flush());
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    const POINT ptButton{cx / 2 + 185, cy / 2};
    const CTopmostWindow note(
        {ptButton.x - 120, ptButton.y - 40, ptButton.x + 120, ptButton.y + 40}, false);
    ASSERT_TRUE(note.WaitUntilPainted());
    ASSERT_EQ(note.Window(), TopLevelAt(ptButton)) << "the notification is not over the button";

    PostRestSecond(hRest);
    ASSERT_TRUE(m_app.Flush());
    PumpPending();
    EXPECT_TRUE(IsAbove(hRest, note.Window())) << "the notification stays above the rest screen";
    EXPECT_TRUE(ShowsEverywhere(hRest, hRest));
    EXPECT_EQ(probe.Window(), ::GetForegroundWindow()) << "the foreground changed hands";
    EXPECT_TRUE(EndTheRestWithAClick(m_app, hRest));
    EXPECT_EQ(0, note.Clicks()) << "the click on the button went to the notification";
}

// A full-screen player of another program raises itself to the top twice a second (as the
// seconds of the rest are posted here, its raises come between them): each rest second covers
// it again, and a click on the button after the minimum ends the rest.
TEST_F(RestOnTopTest, AFullScreenWindowThatRaisesItselfIsCoveredAgainEachRestSecond) {
    const HWND hRest = StartTheRest();
    ASSERT_NE(nullptr, hRest);
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    const CTopmostWindow player({0, 0, cx, cy}, false);
    ASSERT_TRUE(player.WaitUntilPainted());
    const HWND hForeground = ::GetForegroundWindow();
    for (int nSecond = 0; nSecond < 3; ++nSecond) {
        SCOPED_TRACE(nSecond);
        player.Raise();
        player.Raise();
        ASSERT_TRUE(ShowsEverywhere(player.Window(), hRest)) << "the player does not cover";
        PostRestSecond(hRest);
        ASSERT_TRUE(m_app.Flush());
        PumpPending();
        EXPECT_TRUE(ShowsEverywhere(hRest, hRest)) << "the rest screen does not cover the display";
        EXPECT_EQ(hForeground, ::GetForegroundWindow()) << "the foreground changed hands";
    }
    player.Raise();
    EXPECT_TRUE(EndTheRestWithAClick(m_app, hRest));
    EXPECT_EQ(0, player.Clicks()) << "the click on the button went to the player";
}

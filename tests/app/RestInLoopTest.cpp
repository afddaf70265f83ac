// A rest that falls due while a menu or a move/size loop of the program holds the mouse: the
// loop is ended, the rest comes up within the same second, and a real click on its button
// ends it after the minimum rest. A rest run inside such a loop would get no click at all.
#include "CaseName.h"
#include "AppTest.h"
#include "Input.h"
#include "RestDrive.h"
#include "TrayMenu.h"
#include "WindowQuery.h"

#include <functional>

namespace {

// Opens a loop of the program's user-interface thread that holds the mouse; true when the
// program's thread is inside it.
struct MouseLoopCase {
    const char* pszName;
    std::function<bool(CAppProcess&)> fnOpen;
    DWORD nFlag; // the thread's GUI state while the loop runs
};

bool OpenTheTrayMenu(CAppProcess& app) { return app.HideByOk() && OpenTrayMenu(app) != nullptr; }

// Alt+Space, as a user opens the system menu from the keyboard.
bool OpenTheSystemMenu(CAppProcess& app) {
    if (!app.BringToFront())
        return false;
    PressAltKey(VK_SPACE);
    return PumpUntil([&] { return FindMenuWindow(app.ProcessId()) != nullptr; }, 3000);
}

// The left button pressed on the caption and the pointer moved, not yet released.
bool StartDraggingTheWindow(CAppProcess& app) {
    if (!app.BringToFront())
        return false;
    RECT rc{};
    ::GetWindowRect(app.MainWindow(), &rc);
    ::SetCursorPos(rc.left + 120, rc.top + ::GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &input, sizeof input);
    for (int n = 0; n < 3; ++n) {
        input.mi.dwFlags = MOUSEEVENTF_MOVE;
        input.mi.dx = 5;
        input.mi.dy = 5;
        ::SendInput(1, &input, sizeof input);
    }
    return PumpUntil([&] { return (GuiFlagsOf(app) & GUI_INMOVESIZE) != 0; }, 3000);
}

void ReleaseLeftButton() {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &input, sizeof input);
}

} // namespace

class RestInMouseLoopTest : public AppTest, public testing::WithParamInterface<MouseLoopCase> {
protected:
    void TearDown() override {
        if (::GetAsyncKeyState(VK_LBUTTON) & 0x8000)
            ReleaseLeftButton();
        ParkPointer();
        AppTest::TearDown();
    }
};

TEST_P(RestInMouseLoopTest, LoopEndsAndTheRestTakesARealClick) {
    ASSERT_TRUE(Start());
    ASSERT_LT(4, DriveToFinalSeconds(m_app, 10));
    ASSERT_TRUE(GetParam().fnOpen(m_app)) << "the loop did not start";
    const DWORD nFlag = GetParam().nFlag;
    ASSERT_TRUE(PumpUntil([&] { return (GuiFlagsOf(m_app) & nFlag) != 0; }, 3000))
        << "the program's thread is not inside the loop";
    ASSERT_EQ(nullptr, m_app.RestScreen()) << "the rest came before the loop was open";

    PostTicksToTheRest(m_app);
    const HWND hRest = WaitForRestScreen(m_app);
    ASSERT_NE(nullptr, hRest) << "no rest screen";
    // What a user does once the screen goes black: lets go of the mouse.
    if (::GetAsyncKeyState(VK_LBUTTON) & 0x8000)
        ReleaseLeftButton();
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(0u, GuiFlagsOf(m_app) & (GUI_INMENUMODE | GUI_INMOVESIZE)) << "the loop still runs";
    EXPECT_EQ(nullptr, FindMenuWindow(m_app.ProcessId()));
    EXPECT_NE(0, ::GetWindowLongA(hRest, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(hRest, m_app.RestScreen());

    EXPECT_TRUE(EndTheRestWithAClick(m_app, hRest)) << "a real click did not end the rest";
    m_app.PostTick();
    ASSERT_TRUE(m_app.Flush());
    EXPECT_LT(3590, RemainingSeconds(m_app)) << "no new work period after the rest";
}

INSTANTIATE_TEST_SUITE_P(
    Loops, RestInMouseLoopTest,
    testing::Values(MouseLoopCase{"TrayMenu", OpenTheTrayMenu, GUI_INMENUMODE},
                    MouseLoopCase{"SystemMenu", OpenTheSystemMenu, GUI_INMENUMODE},
                    MouseLoopCase{"DragByCaption", StartDraggingTheWindow, GUI_INMOVESIZE}),
    CaseName());

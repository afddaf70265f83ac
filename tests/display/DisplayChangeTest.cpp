// The rest screen while the display changes under it, as when a laptop docks during the break,
// a projector that becomes the primary display is plugged in or a remote session comes back at
// another size: it covers the whole new display at once, its controls stand in the row for the
// new size, and the continue button takes a real click there. A change during work, before the
// rest, is the control: the rest screen that follows is made for the new size.
#include "AppProcess.h"
#include "CaseName.h"
#include "Countdown.h"
#include "Input.h"
#include "RestDrive.h"
#include "TrayObserver.h"
#include "VirtualDesktop.h"
#include "WindowQuery.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct DisplaySize {
    int cx;
    int cy;
};

struct DisplayCase {
    const char* pszName;
    DisplaySize sizeAtStart;
    std::vector<DisplaySize> vecDuringWork; // changes before the rest
    std::vector<DisplaySize> vecDuringRest; // changes while the rest screen is up
};

std::string RectText(const RECT& rc) {
    std::ostringstream os;
    os << "{" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << "}";
    return os.str();
}

// Where the label, the elapsed display and the button stand on the two displays of the tests.
struct ControlRow {
    DisplaySize size;
    RECT rcLabel, rcElapsed, rcButton;
};
const ControlRow kRows[] = {
    {{800, 600}, {295, 290, 345, 305}, {350, 290, 430, 305}, {535, 290, 635, 310}},
    {{640, 480}, {215, 230, 265, 245}, {270, 230, 350, 245}, {455, 230, 555, 250}},
};

const ControlRow& RowFor(const DisplaySize& size) {
    for (const ControlRow& row : kRows)
        if (row.size.cx == size.cx && row.size.cy == size.cy)
            return row;
    ADD_FAILURE() << "no row for " << size.cx << " x " << size.cy;
    return kRows[0];
}

RECT ScreenRectOf(HWND hWnd) {
    RECT rc{};
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

// The pixels of the screen in rc that are not black, as the display shows them now.
int NonBlackPixels(const RECT& rc) {
    int n = 0;
    for (DWORD nPixel : CaptureScreen(rc))
        n += (nPixel & 0xFFFFFF) != 0;
    return n;
}

// The row of the controls: from the label's left to the button's right.
RECT RowOf(const ControlRow& row) {
    return {row.rcLabel.left, row.rcLabel.top, row.rcButton.right, row.rcButton.bottom};
}

// A Somnavel.exe in the desktop, its tray calls answered by a stand-in, and the display mode
// the desktop's own before and after.
class DisplayTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InDisplayDesktop());
        // The tray calls go to a stand-in: the desktop's own taskbar would show the program's icon
        // in the corner where the pointer is parked, and its tooltip over the rest screen.
        m_tray.AnswerCalls([](const TrayRecord&) { return true; });
        RestoreDisplaySize();
        EndLeftoverProgram();
        ReleaseModifiers();
    }
    void TearDown() override {
        m_app.End();
        RestoreDisplaySize();
    }

    // Changes the display mode and waits until the program has handled what the change sent it.
    bool ChangeTo(const DisplaySize& size) {
        if (!SetDisplaySize(size.cx, size.cy)) {
            ADD_FAILURE() << "the display cannot be set to " << size.cx << " x " << size.cy;
            return false;
        }
        ParkPointer();
        return m_app.Flush();
    }

    CTrayObserver m_tray;
    CAppProcess m_app;
};

class DisplayChangeTest : public DisplayTest, public testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayChangeTest, RestScreenCoversTheNewDisplayAndItsButtonWorksThere) {
    const DisplayCase& c = GetParam();
    ASSERT_TRUE(SetDisplaySize(c.sizeAtStart.cx, c.sizeAtStart.cy));
    ParkPointer();
    // Started as at logon, with its tray icon alone, as it runs all day.
    ASSERT_TRUE(m_app.Start("/autostart", START_IN_TRAY));
    ASSERT_LT(2, DriveToFinalSeconds(m_app, 5));
    DisplaySize size = c.sizeAtStart;
    for (const DisplaySize& change : c.vecDuringWork) {
        ASSERT_TRUE(ChangeTo(change));
        size = change;
    }
    PostTicksToTheRest(m_app);
    const HWND hRest = WaitForRestScreen(m_app);
    ASSERT_NE(nullptr, hRest);
    for (int n = 0; n < 10; ++n)
        ::PostMessageA(hRest, WM_TIMER, TIMER_REST_TICK, 0);
    ASSERT_TRUE(m_app.Flush());
    const int nSecondsBefore = RestSeconds(hRest);
    const ULONGLONG nChangesFromMs = ::GetTickCount64();
    std::vector<RECT> vecOldRows;
    for (const DisplaySize& change : c.vecDuringRest) {
        vecOldRows.push_back(RowOf(RowFor(size)));
        ASSERT_TRUE(ChangeTo(change));
        size = change;
    }

    // The whole display, to its far corner; the controls in the row for its size, once painted.
    EXPECT_EQ(RectText({0, 0, size.cx, size.cy}), RectText(ScreenRectOf(hRest)));
    for (POINT pt : {POINT{0, 0}, POINT{size.cx - 1, 0}, POINT{0, size.cy - 1},
                     POINT{size.cx - 1, size.cy - 1}})
        EXPECT_EQ(hRest, TopLevelAt(pt)) << "the point " << pt.x << ", " << pt.y;
    const ControlRow& row = RowFor(size);
    const HWND hButton = ::GetDlgItem(hRest, IDOK);
    const std::pair<HWND, RECT> places[] = {{::GetDlgItem(hRest, IDC_STATIC), row.rcLabel},
                                            {::GetDlgItem(hRest, IDC_REST_ELAPSED), row.rcElapsed},
                                            {hButton, row.rcButton}};
    for (const auto& place : places) {
        EXPECT_TRUE(PumpUntil([&] {
            return RectText(ScreenRectOf(place.first)) == RectText(place.second);
        })) << "a control stands at "
            << RectText(ScreenRectOf(place.first)) << ", not at " << RectText(place.second);
    }
    // All painted anew: where the row stood before the change, black; the controls where they
    // stand now, seen.
    for (const RECT& rcOld : vecOldRows) {
        if (RectText(rcOld) == RectText(RowOf(row)))
            continue;
        int nLeft = 0;
        EXPECT_TRUE(PumpUntil([&] { return (nLeft = NonBlackPixels(rcOld)) == 0; }))
            << nLeft << " pixels of the controls are left where they stood, at " << RectText(rcOld);
    }
    for (const auto& place : places) {
        int nShown = 0;
        EXPECT_TRUE(PumpUntil([&] { return (nShown = NonBlackPixels(place.second)) > 10; }))
            << "nothing shows at " << RectText(place.second) << ": " << nShown << " pixels";
    }
    // The rest's own timer goes on meanwhile.
    const int nSecondsAfter = RestSeconds(hRest);
    EXPECT_LE(nSecondsBefore, nSecondsAfter) << "the change set the rest's count back";
    EXPECT_GE(nSecondsBefore + 1 + static_cast<int>((::GetTickCount64() - nChangesFromMs) / 1000),
              nSecondsAfter);

    // Every key still does nothing: Esc would cancel the rest screen, Enter bring the reminder.
    PressKey(VK_ESCAPE);
    PressKey(VK_RETURN);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(hRest, m_app.RestScreen()) << "a key ended the rest";
    EXPECT_EQ(nullptr, m_app.MessageBoxOf(hRest)) << "a key brought the reminder";

    // Before the minimum a real click on the button brings the reminder, as it would have
    // before the change; after it, the click ends the rest.
    XClickAt(CenterOf(ScreenRectOf(hButton)));
    HWND hBox = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (hBox = m_app.MessageBoxOf(hRest)) != nullptr; }))
        << "a click on the button did not reach it";
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hBox) != FALSE; }));
    XClickAt(CenterOf(ScreenRectOf(::GetDlgItem(hBox, IDOK))));
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hBox); }));
    ASSERT_EQ(hRest, m_app.RestScreen());
    EXPECT_TRUE(EndTheRestWithAClick(m_app, hRest, CLICK_XSERVER))
        << "a real click after the minimum did not end the rest";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DisplayChangeTest,
    testing::Values(
        DisplayCase{"GrowsDuringTheRest", {640, 480}, {}, {{800, 600}}},
        DisplayCase{"ShrinksDuringTheRest", {800, 600}, {}, {{640, 480}}},
        DisplayCase{"ShrinksAndGrowsBackDuringTheRest", {800, 600}, {}, {{640, 480}, {800, 600}}},
        DisplayCase{"ShrinksDuringWork", {800, 600}, {{640, 480}}, {}}),
    CaseName());

RECT WorkArea() {
    RECT rc{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

// The countdown notice of the last seconds follows the display: a change moves it to the new
// corner at the next tick, as near to it as before and as large; and back again when the display
// grows back. (This desktop has no taskbar: its work area is the whole display. Wine keeps a
// process's first answer for the work area after a display change, so the display's size is
// what the notice must keep to.)
TEST_F(DisplayTest, ChangeInTheLastSecondsMovesTheCountdownNoticeToTheNewCorner) {
    ASSERT_TRUE(SetDisplaySize(DESKTOP_CX, DESKTOP_CY));
    ParkPointer();
    ASSERT_EQ(RectText({0, 0, DESKTOP_CX, DESKTOP_CY}), RectText(WorkArea()));
    ASSERT_TRUE(m_app.Start("/autostart", START_IN_TRAY));
    ASSERT_LT(12, DriveToFinalSeconds(m_app, 16));
    const HWND hNotice = m_app.ShownNotice();
    ASSERT_NE(nullptr, hNotice) << "no notice in the last seconds";
    const RECT rcBefore = ScreenRectOf(hNotice);
    const SIZE margin = {DESKTOP_CX - rcBefore.right, DESKTOP_CY - rcBefore.bottom};
    ASSERT_LE(0, margin.cx);
    ASSERT_LE(0, margin.cy);
    for (const DisplaySize& size : {DisplaySize{640, 480}, DisplaySize{DESKTOP_CX, DESKTOP_CY}}) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        ASSERT_TRUE(ChangeTo(size));
        m_app.PostTick();
        ASSERT_TRUE(m_app.Flush());
        const RECT rc = ScreenRectOf(hNotice);
        EXPECT_EQ(hNotice, m_app.ShownNotice());
        const RECT rcExpected = {size.cx - margin.cx - (rcBefore.right - rcBefore.left),
                                 size.cy - margin.cy - (rcBefore.bottom - rcBefore.top),
                                 size.cx - margin.cx, size.cy - margin.cy};
        EXPECT_EQ(RectText(rcExpected), RectText(rc));
    }
    EXPECT_LT(0, ClockSeconds(ReadText(hNotice))) << "the rest came during the checks";
}

} // namespace

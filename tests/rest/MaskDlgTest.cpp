// The rest screen as a window: place, looks, the elapsed display, the minimum rest and its
// reminder, what a second rest keeps and what rests leave behind, and a rest timer that cannot
// be made.
#include "CaseName.h"
#include "Input.h"
#include "MaskDlg.h"
#include "PlatformFaults.h"
#include "ProcessResources.h"
#include "RestRun.h"
#include "RestScreenSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

std::string RectText(const RECT& rc) {
    std::ostringstream os;
    os << "{" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << "}";
    return os.str();
}

// The GDI objects this process holds now, but for Wine's cache of device contexts for drawing in
// windows, each with a region and a drawing surface of its own: now and then a paint finds every
// one of them taken and adds one for good.
long GdiObjects() {
    const ProcessResources r = ReadProcessResources(::GetCurrentProcessId());
    return r.nGdiObjects - r.nGdiDcs - r.nGdiRegions - r.nGdiSurfaces;
}

// The label and the elapsed display show white text on black, and nothing else.
void ExpectWhiteTextOnBlack(CRestDriver& d) {
    for (const char* pszClass : {"Static", "Edit"}) {
        HWND hCtrl = d.Control(pszClass);
        RECT rc{};
        ::GetClientRect(hCtrl, &rc);
        CPixelCount count;
        PollUntil([&] { return (count = CountPixels(hCtrl, rc)).nWhite > 10; }, 2000);
        EXPECT_GT(count.nWhite, 10) << pszClass << ": white text";
        EXPECT_GT(count.nBlack, count.nWhite) << pszClass << ": on black";
        EXPECT_EQ(count.nOther, 0) << pszClass << ": white and black only";
    }
}

// Keep the pointer off every window of the test (a window that appears under it gets a
// synthesized mouse move). With the timer stretched, the ticks a test posts are the only ones.
class RestScreenTest : public testing::Test {
protected:
    void SetUp() override {
        ParkPointer();
        ASSERT_TRUE(m_timer.IsActive()) << "the program does not import SetTimer";
    }

    CTimerFault m_timer{CTimerFault::Kind::Stretched};
};

TEST_F(RestScreenTest, CoversThePrimaryDisplay) {
    RunRest([](CRestDriver& d) {
        RECT rc{};
        ::GetWindowRect(d.Screen(), &rc);
        EXPECT_EQ(RectText(rc), "{0, 0, 800, 600}");
        ::GetClientRect(d.Screen(), &rc);
        EXPECT_EQ(RectText(rc), "{0, 0, 800, 600}") << "no frame";
        EXPECT_TRUE(::IsWindowVisible(d.Screen()));
    });
}

// A display turned on its side during the rest (800 x 600 to 600 x 800, as the metrics the rest
// screen reads tell it): the rest screen takes the new shape, down to the new bottom.
TEST_F(RestScreenTest, TakesTheShapeOfADisplayTurnedOnItsSide) {
    RunRest([](CRestDriver& d) {
        ASSERT_TRUE(WaitForControlsInPlace(d));
        const CScreenSizeFault turned(600, 800);
        ASSERT_TRUE(turned.IsActive()) << "the program does not import GetSystemMetrics";
        ::SendMessageA(d.Screen(), WM_DISPLAYCHANGE, 32, MAKELPARAM(600, 800));
        RECT rc{};
        ::GetWindowRect(d.Screen(), &rc);
        EXPECT_EQ(RectText(rc), "{0, 0, 600, 800}");
    });
}

TEST_F(RestScreenTest, IsATopmostPopupWithoutCaptionOrTaskbarButton) {
    RunRest([](CRestDriver& d) {
        const LONG_PTR style = ::GetWindowLongPtrA(d.Screen(), GWL_STYLE);
        const LONG_PTR exStyle = ::GetWindowLongPtrA(d.Screen(), GWL_EXSTYLE);
        EXPECT_TRUE(style & WS_POPUP);
        EXPECT_FALSE(style & WS_CHILD);
        EXPECT_EQ(style & WS_CAPTION, 0) << "no caption bar, no close box";
        EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
        EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW) << "no taskbar button";
        EXPECT_FALSE(exStyle & WS_EX_APPWINDOW) << "no taskbar button";
        EXPECT_EQ(::GetWindow(d.Screen(), GW_OWNER), nullptr);
    });
}

TEST_F(RestScreenTest, PaintsTheWholeBackgroundBlack) {
    RunRest([](CRestDriver& d) {
        ASSERT_TRUE(WaitForControlsInPlace(d));
        ASSERT_TRUE(d.Sync());
        // Every fourth pixel in both directions, around the three controls and between the
        // display and the button.
        const RECT rcAbove{0, 0, 800, 288}, rcBelow{0, 312, 800, 600};
        const RECT rcLeft{0, 288, 292, 312}, rcRight{640, 288, 800, 312};
        const RECT rcGap{432, 288, 533, 312};
        for (const RECT& rc : {rcAbove, rcBelow, rcLeft, rcRight, rcGap}) {
            const CPixelCount count = CountPixels(d.Screen(), rc, 4);
            EXPECT_GT(count.nBlack, 0) << RectText(rc);
            EXPECT_EQ(count.nWhite + count.nOther, 0) << RectText(rc);
        }
        // The corners themselves.
        HDC hdc = ::GetDC(d.Screen());
        for (POINT pt : {POINT{0, 0}, POINT{799, 0}, POINT{0, 599}, POINT{799, 599}})
            EXPECT_EQ(::GetPixel(hdc, pt.x, pt.y), RGB(0, 0, 0)) << pt.x << ", " << pt.y;
        ::ReleaseDC(d.Screen(), hdc);
    });
}

TEST_F(RestScreenTest, ControlsStandInOneRowAboveTheMiddle) {
    RunRest([](CRestDriver& d) {
        // Positions are set when the controls paint; wait for that, then compare each.
        WaitForControlsInPlace(d);
        for (const CControlPlace& place : kControlPlaces) {
            HWND hCtrl = d.Control(place.pszClass);
            ASSERT_NE(hCtrl, nullptr) << place.pszClass;
            EXPECT_EQ(RectText(RectIn(hCtrl, d.Screen())), RectText(place.rc)) << place.pszClass;
            EXPECT_TRUE(::IsWindowVisible(hCtrl)) << place.pszClass;
        }
        EXPECT_EQ(::GetDlgCtrlID(d.Control("Edit")), IDC_REST_ELAPSED);
        EXPECT_EQ(::GetDlgCtrlID(d.Control("Button")), IDOK);
        EXPECT_EQ(WindowTextOf(d.Control("Button")), L"点击继续工作");
    });
}

// What the user sees, painted by the rest screen alone: no repaint is forced.
TEST_F(RestScreenTest, LabelAndDisplayShowWhiteTextOnBlack) {
    RunRest([](CRestDriver& d) {
        d.Tick();
        ASSERT_TRUE(WaitForControlsInPlace(d));
        ExpectWhiteTextOnBlack(d);
    });
}

// The continue button has to be seen to be clicked. A push button keeps its own colours
// (face and text), so anything but black where it stands will do.
TEST_F(RestScreenTest, ContinueButtonShowsWhereItStands) {
    RunRest([](CRestDriver& d) {
        ASSERT_TRUE(WaitForControlsInPlace(d));
        HWND hButton = d.Control("Button");
        RECT rc{};
        ::GetClientRect(hButton, &rc);
        CPixelCount count;
        const bool bSeen = PollUntil(
            [&] {
                count = CountPixels(hButton, rc);
                return count.nWhite + count.nOther > 0;
            },
            2000);
        EXPECT_TRUE(bSeen) << "the continue button is all black: " << count.nBlack << " of "
                           << rc.right * rc.bottom << " pixels";
    });
}

TEST_F(RestScreenTest, OnlyTheThreeControlsGetWhiteOnBlackColours) {
    RunRest([](CRestDriver& d) {
        ASSERT_TRUE(WaitForControlsInPlace(d));
        HWND hScreen = d.Screen();
        HWND hLabel = d.Control("Static"), hDisplay = d.Control("Edit");
        HWND hButton = d.Control("Button");
        // A fourth child with an id of its own, made on the rest screen's thread.
        HWND hOther = nullptr;
        ASSERT_TRUE(d.OnUiThread([&] {
            hOther = ::CreateWindowExA(0, "Static", "x", WS_CHILD, 10, 20, 30, 40, hScreen,
                                       reinterpret_cast<HMENU>(4242), nullptr, nullptr);
        }));
        ASSERT_NE(hOther, nullptr);

        HDC hdc = ::CreateCompatibleDC(nullptr);
        struct {
            HWND hCtrl;
            UINT nMsg;
            bool bRestColours;
        } const cases[] = {
            {hLabel, WM_CTLCOLORSTATIC, true},
            {hDisplay, WM_CTLCOLORSTATIC, true},
            {hButton, WM_CTLCOLORBTN, true},
            {hOther, WM_CTLCOLORSTATIC, false},
        };
        for (const auto& c : cases) {
            ::SetTextColor(hdc, RGB(1, 2, 3));
            ::SetBkColor(hdc, RGB(4, 5, 6));
            ::SendMessageA(hScreen, c.nMsg, reinterpret_cast<WPARAM>(hdc),
                           reinterpret_cast<LPARAM>(c.hCtrl));
            const int nId = ::GetDlgCtrlID(c.hCtrl);
            if (c.bRestColours) {
                EXPECT_EQ(::GetTextColor(hdc), RGB(255, 255, 255)) << nId;
                EXPECT_EQ(::GetBkColor(hdc), RGB(0, 0, 0)) << nId;
            } else {
                EXPECT_NE(::GetTextColor(hdc), RGB(255, 255, 255)) << nId;
                EXPECT_EQ(RectText(RectIn(hOther, hScreen)), "{10, 20, 40, 60}") << "not moved";
            }
        }
        ::DeleteDC(hdc);
        d.OnUiThread([hOther] { ::DestroyWindow(hOther); });
    });
}

TEST_F(RestScreenTest, ElapsedDisplayIsEmptyUntilTheFirstTick) {
    RunRest([](CRestDriver& d) {
        EXPECT_EQ(d.Elapsed(), L"");
        d.Tick();
        EXPECT_EQ(d.Elapsed(), L"00时00分01秒");
    });
}

// Only the rest timer's own id counts: a timer message of any other id, which anyone can post,
// shortens no rest.
TEST_F(RestScreenTest, ATimerMessageOfAnotherIdCountsNoSecond) {
    RunRest([](CRestDriver& d) {
        d.Tick();
        for (const UINT_PTR nId : {UINT_PTR{0}, UINT_PTR{2}, UINT_PTR{7}})
            ::PostMessageA(d.Screen(), WM_TIMER, nId, 0);
        ASSERT_TRUE(d.Sync());
        EXPECT_EQ(d.Elapsed(), ElapsedText(0, 0, 1));
    });
}

TEST_F(RestScreenTest, ElapsedDisplayCountsTheTicks) {
    struct {
        int nTicks;
        std::wstring strShown;
    } const steps[] = {
        {1, ElapsedText(0, 0, 1)},  {59, ElapsedText(0, 0, 59)},  {60, ElapsedText(0, 1, 0)},
        {61, ElapsedText(0, 1, 1)}, {599, ElapsedText(0, 9, 59)}, {600, ElapsedText(0, 10, 0)},
    };
    RunRest([&](CRestDriver& d) {
        int nTicks = 0;
        for (const auto& step : steps) {
            d.Tick(step.nTicks - nTicks);
            nTicks = step.nTicks;
            EXPECT_EQ(d.Elapsed(), step.strShown) << "after tick " << nTicks;
        }
    });
}

// A click on the continue button after a number of rest seconds. Before the minimum it brings
// the reminder and leaves the count as it was, and a click once the minimum has passed ends the
// rest all the same; from the minimum on it ends the rest at once, without a reminder.
struct CClickCase {
    const char* pszName;
    int nTicks;
    bool bEnds;
};

const CClickCase kClickCases[] = {
    {"AtOnce", 0, false},          {"AfterASecond", 1, false}, {"HalfWay", 30, false},
    {"ASecondEarly", 59, false},   {"AtTheMinimum", 60, true}, {"ASecondLate", 61, true},
    {"TenMinutesLate", 600, true},
};

class RestScreenClick : public RestScreenTest, public testing::WithParamInterface<CClickCase> {};

TEST_P(RestScreenClick, EndsTheRestWithIdOkOnlyFromTheMinimumOn) {
    const CClickCase& c = GetParam();
    const INT_PTR nResult = RunRest([&c](CRestDriver& d) {
        d.Tick(c.nTicks);
        if (!c.bEnds) {
            ASSERT_TRUE(ClickAndExpectReminder(d));
            EXPECT_EQ(d.Elapsed(), c.nTicks ? ElapsedText(0, 0, c.nTicks) : L"");
            d.Tick();
            EXPECT_EQ(d.Elapsed(), ElapsedText(0, (c.nTicks + 1) / 60, (c.nTicks + 1) % 60))
                << "the count was not touched";
            d.Tick(MIN_REST_SECONDS - c.nTicks - 1);
        }
        ::PostMessageA(::GetDlgItem(d.Screen(), IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(d.WaitForEnd())
            << "still up after " << std::max(c.nTicks, MIN_REST_SECONDS) << " ticks";
        EXPECT_EQ(d.FindMessageBox(), nullptr);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(g_hRestKeyboardHook, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ticks, RestScreenClick, testing::ValuesIn(kClickCases), CaseName());

TEST_F(RestScreenTest, TicksGoOnWhileTheReminderIsOpen) {
    RunRest([](CRestDriver& d) {
        d.Tick(10);
        d.ClickContinue();
        HWND hBox = d.WaitForMessageBox();
        ASSERT_NE(hBox, nullptr);
        d.Tick(30); // dispatched by the message box's own loop
        EXPECT_EQ(d.Elapsed(), ElapsedText(0, 0, 40));
        EXPECT_TRUE(::IsWindow(hBox));
        EXPECT_TRUE(d.DismissMessageBox(hBox));
        EXPECT_TRUE(d.Sync());
        EXPECT_EQ(d.Elapsed(), ElapsedText(0, 0, 40));
        EXPECT_FALSE(d.HasEnded());
        ::PostMessageA(d.Screen(), WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(RestScreenTest, SecondRestStartsAfresh) {
    auto oneRest = [](int nTicks) {
        return RunRest([nTicks](CRestDriver& d) {
            EXPECT_EQ(d.Elapsed(), L"") << "a new rest starts empty";
            d.Tick();
            EXPECT_EQ(d.Elapsed(), ElapsedText(0, 0, 1)) << "and from zero";
            d.Tick(nTicks - 1);
            EXPECT_TRUE(WaitForControlsInPlace(d)) << "the controls have painted";
            ::PostMessageA(::GetDlgItem(d.Screen(), IDOK), BM_CLICK, 0, 0);
            EXPECT_TRUE(d.WaitForEnd());
        });
    };
    EXPECT_EQ(oneRest(75), IDOK);
    EXPECT_EQ(oneRest(60), IDOK);
}

// Rests, each painted anew a few times as a rest is (a display change, a window above it that
// goes), leave no GDI object behind: the process holds as many after the third as after the
// first, which makes what the rest screen keeps for the process. Every rest paints its texts
// white on black as the first did.
TEST_F(RestScreenTest, RestsLeaveNoGdiObjectBehind) {
    const HBRUSH hbrCheck = ::CreateSolidBrush(RGB(1, 2, 3));
    const long nWithCheck = GdiObjects();
    ::DeleteObject(hbrCheck);
    ASSERT_EQ(nWithCheck - 1, GdiObjects()) << "the process's GDI objects cannot be counted";

    auto oneRest = [] {
        return RunRest([](CRestDriver& d) {
            d.Tick();
            ASSERT_TRUE(WaitForControlsInPlace(d));
            const HWND hScreen = d.Screen();
            for (int n = 0; n < 3; ++n)
                ASSERT_TRUE(d.OnUiThread([hScreen] {
                    ::RedrawWindow(hScreen, nullptr, nullptr,
                                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                }));
            ExpectWhiteTextOnBlack(d);
            d.Tick(MIN_REST_SECONDS - 1);
            ::PostMessageA(::GetDlgItem(hScreen, IDOK), BM_CLICK, 0, 0);
            EXPECT_TRUE(d.WaitForEnd());
        });
    };
    EXPECT_EQ(oneRest(), IDOK);
    const long nAfterFirst = GdiObjects();
    EXPECT_EQ(oneRest(), IDOK);
    EXPECT_EQ(oneRest(), IDOK);
    EXPECT_EQ(nAfterFirst, GdiObjects()) << "GDI objects grew over two rests";
}

// With a working timer only the ticks count, however far the clock has moved.
TEST_F(RestScreenTest, WithAWorkingTimerTheClockDoesNotCount) {
    CFakeClock clock;
    ASSERT_TRUE(clock.IsActive()) << "the program does not import GetTickCount64";
    const INT_PTR nResult = RunRest([&clock](CRestDriver& d) {
        clock.SetElapsed(3600 * 1000);
        ASSERT_TRUE(ClickAndExpectReminder(d));
        d.Tick(59);
        ASSERT_TRUE(ClickAndExpectReminder(d));
        d.Tick();
        ::PostMessageA(::GetDlgItem(d.Screen(), IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(d.WaitForEnd());
    });
    EXPECT_EQ(nResult, IDOK);
}

// Without a timer the rest screen lets the user go by the clock, silently.
TEST(RestScreenWithoutTimer, ButtonGoesByTheClock) {
    ParkPointer();
    CTimerFault timer(CTimerFault::Kind::Failing);
    CFakeClock clock;
    ASSERT_TRUE(timer.IsActive());
    ASSERT_TRUE(clock.IsActive()) << "the program does not import GetTickCount64";
    const INT_PTR nResult = RunRest([&](CRestDriver& d) {
        ASSERT_EQ(timer.Requests().size(), 1u) << "SetTimer was asked and failed";
        struct {
            ULONGLONG ullMs;
            bool bMayGo;
        } const steps[] = {{0, false}, {1000, false}, {59999, false}, {60000, true}};
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::Message() << "clock at +" << step.ullMs << " ms");
            clock.SetElapsed(step.ullMs);
            if (!step.bMayGo) {
                ASSERT_TRUE(ClickAndExpectReminder(d));
                EXPECT_EQ(d.Elapsed(), L"") << "no ticks without a timer";
                continue;
            }
            ::PostMessageA(::GetDlgItem(d.Screen(), IDOK), BM_CLICK, 0, 0);
            HWND hBox = nullptr;
            PollUntil([&] { return d.HasEnded() || (hBox = d.FindMessageBox()) != nullptr; });
            EXPECT_EQ(hBox, nullptr) << "closes silently, without a message box";
            if (hBox)
                d.DismissMessageBox(hBox);
            EXPECT_TRUE(d.WaitForEnd());
        }
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(g_hRestKeyboardHook, nullptr);
}

// The real timer, made as asked: the first second shows a second after the rest screen asked
// for its timer, not at once and not after two.
TEST(RestScreenRealTimer, ShowsTheFirstSecondAfterASecond) {
    ParkPointer();
    CTimerFault timer(CTimerFault::Kind::AsAsked);
    ASSERT_TRUE(timer.IsActive());
    RunRest([&timer](CRestDriver& d) {
        const std::vector<CTimerRequest> requests = timer.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_TRUE(PollUntil([&] { return !d.Elapsed().empty(); }, 5000));
        const DWORD dwWaited = ::GetTickCount() - requests[0].nAtMs;
        EXPECT_EQ(d.Elapsed(), ElapsedText(0, 0, 1));
        EXPECT_GE(dwWaited, 900u) << "a rest second is a second, not less";
        EXPECT_LT(dwWaited, 1900u) << "a rest second is a second, not two";
        ::PostMessageA(d.Screen(), WM_COMMAND, IDCANCEL, 0);
    });
}

} // namespace

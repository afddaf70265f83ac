// The rest settings page as it stands right after the start, and its rest-minutes spin.
#include "AppTest.h"
#include "Input.h"
#include "RemoteMemory.h"
#include "WindowQuery.h"
#include "resource.h"

#include <commctrl.h>

namespace {

enum class Arrow { Up, Down };

// A real click on one arrow of a vertical spin: the upper half counts up, the lower half down.
void ClickArrow(HWND hSpin, Arrow eArrow) {
    RECT rc{};
    ::GetWindowRect(hSpin, &rc);
    const int nQuarter = (rc.bottom - rc.top) / 4;
    ClickAt(POINT{(rc.left + rc.right) / 2,
                  eArrow == Arrow::Up ? rc.top + nQuarter : rc.bottom - 1 - nQuarter});
}

} // namespace

class RestPageTest : public AppTest {};

TEST_F(RestPageTest, StartsWithAnHourOfWorkOneRestMinuteAndForcedLock) {
    ASSERT_TRUE(Start());
    m_app.SelectTab(PAGE_REST);

    const HWND hPicker = m_app.PageControl(PAGE_REST, IDC_WORK_TIME);
    CRemoteMemory memory(m_app.ProcessId(), 64);
    SYSTEMTIME time{};
    ASSERT_TRUE(memory.Write(0, &time, sizeof time));
    EXPECT_EQ(GDT_VALID,
              ::SendMessageA(hPicker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(memory.At())));
    ASSERT_TRUE(memory.Read(0, &time, sizeof time));
    EXPECT_EQ(1, time.wHour);
    EXPECT_EQ(0, time.wMinute);
    EXPECT_EQ(L"01小时00分", ReadText(hPicker));
    // The hour in 24-hour form, which 01:00 does not tell from the 12-hour one.
    time.wHour = 13;
    ASSERT_TRUE(memory.Write(0, &time, sizeof time));
    EXPECT_TRUE(::SendMessageA(hPicker, DTM_SETSYSTEMTIME, GDT_VALID,
                               reinterpret_cast<LPARAM>(memory.At())));
    EXPECT_EQ(L"13小时00分", ReadText(hPicker));

    const HWND hSpin = m_app.PageControl(PAGE_REST, IDC_REST_SPIN);
    INT range[2] = {-1, -1};
    ASSERT_TRUE(memory.Write(0, range, sizeof range));
    ::SendMessageA(hSpin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(memory.At(0)),
                   reinterpret_cast<LPARAM>(memory.At(sizeof(INT))));
    ASSERT_TRUE(memory.Read(0, range, sizeof range));
    EXPECT_EQ(1, range[0]);
    EXPECT_EQ(15, range[1]);
    EXPECT_EQ(1, ::SendMessageA(hSpin, UDM_GETPOS32, 0, 0));
    EXPECT_EQ(L"1", ReadText(m_app.PageControl(PAGE_REST, IDC_REST_MINUTES)));

    const HWND hForce = m_app.PageControl(PAGE_REST, IDC_LOCK_FORCE);
    const HWND hDirect = m_app.PageControl(PAGE_REST, IDC_LOCK_DIRECT);
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(hForce, BM_GETCHECK, 0, 0));
    EXPECT_TRUE(::IsWindowEnabled(hForce));
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(hDirect, BM_GETCHECK, 0, 0));
    EXPECT_FALSE(::IsWindowEnabled(hDirect));
}

// Clicks on the spin arrows move the rest minutes within 1..15 and stop at both ends. Clicks are
// handled in order, so a step that changes the number also shows that the step before it,
// which was to change nothing, has been handled.
TEST_F(RestPageTest, RestMinutesSpinStopsAtOneAndFifteen) {
    ASSERT_TRUE(Start());
    m_app.SelectTab(PAGE_REST);
    ASSERT_TRUE(m_app.BringToFront());
    const HWND hSpin = m_app.PageControl(PAGE_REST, IDC_REST_SPIN);
    const HWND hMinutes = m_app.PageControl(PAGE_REST, IDC_REST_MINUTES);
    const struct {
        int nSetFirst; // 0: leave as it is
        Arrow eArrow;
        int nMinutes;
    } STEPS[] = {{0, Arrow::Down, 1}, {0, Arrow::Up, 2},    {14, Arrow::Up, 15},
                 {0, Arrow::Up, 15},  {0, Arrow::Down, 14}, {0, Arrow::Down, 13}};
    for (const auto& step : STEPS) {
        SCOPED_TRACE(std::string(step.eArrow == Arrow::Up ? "up" : "down") + " to " +
                     std::to_string(step.nMinutes));
        const std::wstring strMinutes = std::to_wstring(step.nMinutes);
        if (step.nSetFirst)
            ::SendMessageA(hSpin, UDM_SETPOS32, 0, step.nSetFirst);
        ClickArrow(hSpin, step.eArrow);
        EXPECT_TRUE(PumpUntil([&] { return ReadText(hMinutes) == strMinutes; }, 3000))
            << "shows " << ReadText(hMinutes);
    }
    ParkPointer();
    EXPECT_EQ(13, ::SendMessageA(hSpin, UDM_GETPOS32, 0, 0));
}

// The countdown notice of the main window in the test's own process: its text as the system
// holds it (the test command runs this group under the code pages of English, Japanese and
// Traditional Chinese systems too), what it costs at each tick, and a system that refuses to make
// it. CreateWindowExW, SetWindowPos and SystemParametersInfoW go through this program's import
// table, where they are counted (and the notice's window can be refused).
#include "ImportPatch.h"
#include "MainWindowRun.h"
#include "SomnavelIds.h"
#include "WindowPlatform.h"
#include "Win32Test.h"
#include "WorkCountdown.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

using CreateWindowFn = decltype(&::CreateWindowExW);
using SetWindowPosFn = decltype(&::SetWindowPos);
using ParametersFn = decltype(&::SystemParametersInfoW);
CreateWindowFn g_pfnCreateWindow = nullptr;
SetWindowPosFn g_pfnSetWindowPos = nullptr;
ParametersFn g_pfnParameters = nullptr;

// Counted on the user-interface thread, read by the driver between its messages.
volatile LONG g_nNoticeCreates = 0;
volatile LONG g_nNoticePlacements = 0;
volatile LONG g_nWorkAreaAsks = 0;
bool g_bRefuseNotice = false;

bool IsNoticeClass(LPCWSTR pszClass) {
    return !IS_INTRESOURCE(pszClass) && std::wcscmp(pszClass, NOTICE_WINDOW_CLASS) == 0;
}

HWND WINAPI TestCreateWindow(DWORD dwExStyle, LPCWSTR pszClass, LPCWSTR pszName, DWORD dwStyle,
                             int x, int y, int cx, int cy, HWND hParent, HMENU hMenu,
                             HINSTANCE hInstance, LPVOID pParam) {
    if (IsNoticeClass(pszClass)) {
        ::InterlockedIncrement(&g_nNoticeCreates);
        if (g_bRefuseNotice)
            return nullptr;
    }
    return g_pfnCreateWindow(dwExStyle, pszClass, pszName, dwStyle, x, y, cx, cy, hParent, hMenu,
                             hInstance, pParam);
}

BOOL WINAPI TestSetWindowPos(HWND hWnd, HWND hAfter, int x, int y, int cx, int cy, UINT nFlags) {
    WCHAR szClass[64] = L"";
    ::GetClassNameW(hWnd, szClass, 64);
    if (IsNoticeClass(szClass))
        ::InterlockedIncrement(&g_nNoticePlacements);
    return g_pfnSetWindowPos(hWnd, hAfter, x, y, cx, cy, nFlags);
}

BOOL WINAPI TestParameters(UINT nAction, UINT nParam, PVOID pParam, UINT nWinIni) {
    if (nAction == SPI_GETWORKAREA)
        ::InterlockedIncrement(&g_nWorkAreaAsks);
    return g_pfnParameters(nAction, nParam, pParam, nWinIni);
}

class CNoticeCalls {
public:
    explicit CNoticeCalls(bool bRefuse)
        : m_create("user32.dll", "CreateWindowExW",
                   reinterpret_cast<const void*>(&TestCreateWindow)),
          m_place("user32.dll", "SetWindowPos", reinterpret_cast<const void*>(&TestSetWindowPos)),
          m_ask("user32.dll", "SystemParametersInfoW",
                reinterpret_cast<const void*>(&TestParameters)) {
        g_pfnCreateWindow = m_create.Original<CreateWindowFn>();
        g_pfnSetWindowPos = m_place.Original<SetWindowPosFn>();
        g_pfnParameters = m_ask.Original<ParametersFn>();
        g_nNoticeCreates = g_nNoticePlacements = g_nWorkAreaAsks = 0;
        g_bRefuseNotice = bRefuse;
    }
    ~CNoticeCalls() { g_bRefuseNotice = false; }
    CNoticeCalls(const CNoticeCalls&) = delete;
    CNoticeCalls& operator=(const CNoticeCalls&) = delete;
    bool IsActive() const { return m_create.IsActive() && m_place.IsActive() && m_ask.IsActive(); }

private:
    CImportPatch m_create;
    CImportPatch m_place;
    CImportPatch m_ask;
};

HWND FindNotice() { return ::FindWindowW(NOTICE_WINDOW_CLASS, nullptr); }

struct Calls {
    LONG nCreates, nPlacements, nWorkAreaAsks;
};

Calls CallsSoFar() { return {g_nNoticeCreates, g_nNoticePlacements, g_nWorkAreaAsks}; }

} // namespace

// The notice holds the tooltip's text of the tick as UTF-16, the same on every system.
TEST(CountdownNoticeTextsTest, ReadsAsTheTooltipOnEverySystem) {
    CWindowPlatform platform;
    ASSERT_TRUE(platform.IsActive());
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(driver.ActiveTicks(WORK_PERIOD_SECONDS - 19));
        HWND hNotice = nullptr;
        ASSERT_TRUE(driver.OnUiThread([&] { hNotice = FindNotice(); }));
        ASSERT_NE(nullptr, hNotice);
        EXPECT_TRUE(::IsWindowVisible(hNotice));
        const std::wstring strExpected = L"Somnavel - 电脑必备软件 \n休息时间倒计时[00:00:19]";
        EXPECT_EQ(strExpected, WindowTextOf(hNotice));
        EXPECT_EQ(strExpected, CWindowPlatform::TrayCalls().back().strTip);
    });
    EXPECT_EQ(nullptr, FindNotice()) << "the notice outlived the main window";
}

// No call for the notice at a working tick; in the last seconds one question for the work area
// and one placement at each tick, the notice made once; one placement (the hide) before the rest,
// none during it nor in the next period. A system that refuses the window leaves the period as it
// was: the blink, the rest and the next period come, and each tick of the last seconds asks for
// the window again, without any other call for it.
class CountdownNoticeCostTest : public testing::TestWithParam<bool> {};

TEST_P(CountdownNoticeCostTest, CallsOnlyInTheLastSecondsAndTheProgramGoesOnWithoutIt) {
    const bool bRefuse = GetParam();
    CWindowPlatform platform;
    ASSERT_TRUE(platform.IsActive());
    CNoticeCalls calls(bRefuse);
    ASSERT_TRUE(calls.IsActive());
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(driver.ActiveTicks(WORK_PERIOD_SECONDS - FINAL_COUNT_SECONDS));
        Calls seen{};
        ASSERT_TRUE(driver.OnUiThread([&] { seen = CallsSoFar(); }));
        EXPECT_EQ(0, seen.nCreates);
        EXPECT_EQ(0, seen.nPlacements);
        EXPECT_EQ(0, seen.nWorkAreaAsks);

        for (int nLeft = FINAL_COUNT_SECONDS - 1; nLeft >= 1; --nLeft) {
            SCOPED_TRACE(std::to_string(nLeft) + " s left");
            const size_t nTrayFrom = CWindowPlatform::TrayCalls().size();
            ASSERT_TRUE(driver.ActiveTicks(1));
            Calls now{};
            HWND hNotice = nullptr;
            ASSERT_TRUE(driver.OnUiThread([&] {
                now = CallsSoFar();
                hNotice = FindNotice();
            }));
            EXPECT_FALSE(CWindowPlatform::TrayCalls(nTrayFrom).empty()) << "no tooltip";
            if (bRefuse) {
                EXPECT_EQ(seen.nCreates + 1, now.nCreates) << "not asked for again";
                EXPECT_EQ(nullptr, hNotice);
                EXPECT_EQ(0, now.nPlacements);
                EXPECT_EQ(0, now.nWorkAreaAsks);
            } else {
                EXPECT_EQ(1, now.nCreates);
                EXPECT_EQ(seen.nPlacements + 1, now.nPlacements);
                EXPECT_EQ(seen.nWorkAreaAsks + 1, now.nWorkAreaAsks);
                EXPECT_TRUE(hNotice && ::IsWindowVisible(hNotice));
            }
            seen = now;
        }
        EXPECT_TRUE(
            !SetTimerCalls(CWindowPlatform::TimerCalls(), driver.Main(), TIMER_BLINK).empty())
            << "no blink";

        ::PostMessageA(driver.Main(), WM_TIMER, TIMER_TICK, 0);
        ASSERT_TRUE(driver.FinishRest()) << "no rest, or it stayed";
        ASSERT_TRUE(driver.ActiveTicks(5));
        Calls after{};
        HWND hNotice = nullptr;
        ASSERT_TRUE(driver.OnUiThread([&] {
            after = CallsSoFar();
            hNotice = FindNotice();
        }));
        EXPECT_EQ(seen.nCreates, after.nCreates);
        EXPECT_EQ(seen.nPlacements + (bRefuse ? 0 : 1), after.nPlacements)
            << "one hide before the rest, nothing after it";
        EXPECT_EQ(seen.nWorkAreaAsks, after.nWorkAreaAsks);
        EXPECT_TRUE(!hNotice || !::IsWindowVisible(hNotice));
        EXPECT_NE(std::wstring::npos, WindowTextOf(driver.Main()).find(L"[00:59:5"))
            << "the next period does not count";
    });
    EXPECT_EQ(nullptr, FindNotice()) << "the notice outlived the main window";
}

INSTANTIATE_TEST_SUITE_P(System, CountdownNoticeCostTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("RefusesTheWindow")
                                               : std::string("MakesTheWindow");
                         });

#include "HookWatch.h"
#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One check: the system's last-input time, what each hook reported since the check before,
// and the repair the watch must ask for.
struct Check {
    uint32_t nTime;
    bool bKey, bMouse, bRestKey, bResting;
    HookRepair eExpected;
};

struct Case {
    const char* pszName;
    std::vector<Check> checks;
};

const HookRepair KEEP = HOOKS_KEEP, ALL = HOOKS_INSTALL_ALL, REST = HOOKS_INSTALL_REST;

// The hooks were installed at time 1000.
const Case kCases[] = {
    {"ReportedInputKeepsTheHooks",
     {{1100, true, false, false, false, KEEP},
      {2100, false, true, false, false, KEEP},
      {3100, true, true, false, false, KEEP}}},
    {"InputOnItsWayAtOneCheckIsReportedByTheNext",
     {{1100, false, false, false, false, KEEP}, {1100, true, false, false, false, KEEP}}},
    {"EventsReportedEveryOtherCheck",
     {{1100, false, false, false, false, KEEP},
      {2100, true, false, false, false, KEEP},
      {3100, false, false, false, false, KEEP},
      {4100, false, true, false, false, KEEP}}},
    {"NoInputNoRepair",
     {{1000, false, false, false, false, KEEP}, {1000, false, false, false, false, KEEP}}},
    {"InputStillUnreportedACheckLaterMeansTheHooksAreGone",
     {{1100, false, false, false, false, KEEP}, {1100, false, false, false, false, ALL}}},
    {"LostWhileTheUserGoesOnWorking",
     {{1100, false, false, false, false, KEEP},
      {2100, false, false, false, false, ALL},
      {3100, true, false, false, false, KEEP}}},
    {"OneRepairThenWatchingAgain",
     {{1100, false, false, false, false, KEEP},
      {1100, false, false, false, false, ALL},
      {1100, false, false, false, false, KEEP},
      {1200, false, false, false, false, KEEP},
      {1200, false, false, false, false, ALL}}},
    {"InputBeforeTheHooksCameIsNotTheirs",
     {{1000, false, false, false, false, KEEP}, {1000, false, false, false, false, KEEP}}},
    {"RestKeysSwallowedAndMouseMovesKeepTheHooks",
     {{1100, false, false, true, true, KEEP},
      {2100, false, true, false, true, KEEP},
      {3100, true, false, true, true, KEEP}}},
    {"AKeyPastTheRestScreensHookInstallsItAnew",
     {{1000, false, false, false, true, KEEP},
      {1100, true, false, false, true, REST},
      {2100, true, true, true, true, KEEP}}},
    {"KeysBeforeTheRestScreenCameWereNotItsToSee", {{1100, true, false, false, true, KEEP}}},
    {"ReportedInputWhoseTimeMovesOnlyAfterTheCheck",
     {{1000, true, false, false, false, KEEP},
      {1100, false, false, false, false, KEEP},
      {1100, false, false, false, false, KEEP},
      {1100, false, false, false, false, KEEP}}},
    {"LostRightAfterReportedInputWhileTheUserGoesOn",
     {{1000, true, false, false, false, KEEP},
      {1100, false, false, false, false, KEEP},
      {1200, false, false, false, false, ALL}}},
    {"OutsideARestKeysGoToTheActivityHookAlone", {{1100, true, false, false, false, KEEP}}},
    {"NothingReportedDuringARest",
     {{1100, false, false, false, true, KEEP}, {1100, false, false, false, true, ALL}}},
    {"AReportClearsTheSuspicion",
     {{1100, false, false, false, false, KEEP},
      {1200, false, true, false, false, KEEP},
      {1200, false, false, false, false, KEEP}}},
};

class HookWatchTest : public testing::TestWithParam<Case> {};

TEST_P(HookWatchTest, AsksForTheRepairThatTheReportsCallFor) {
    CHookWatch watch;
    watch.Start(1000);
    const std::vector<Check>& checks = GetParam().checks;
    for (size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE("check " + std::to_string(i + 1));
        const Check& c = checks[i];
        EXPECT_EQ(c.eExpected,
                  watch.Check(HookReports{c.nTime, c.bKey, c.bMouse, c.bRestKey, c.bResting}));
        if (c.eExpected == ALL)
            watch.Start(c.nTime);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HookWatchTest, testing::ValuesIn(kCases), CaseName());

} // namespace

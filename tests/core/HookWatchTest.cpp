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
    bool bKey, bMouse, bRestKey;
    HookRepair eExpected;
};

struct Case {
    const char* pszName;
    std::vector<Check> checks;
};

const HookRepair KEEP = HOOKS_KEEP, ALL = HOOKS_INSTALL_ALL;

// The hooks were installed at time 1000.
const Case kCases[] = {
    {"ReportedInputKeepsTheHooks",
     {{1100, true, false, false, KEEP},
      {2100, false, true, false, KEEP},
      {3100, true, true, false, KEEP}}},
    {"InputOnItsWayAtOneCheckIsReportedByTheNext",
     {{1100, false, false, false, KEEP}, {1100, true, false, false, KEEP}}},
    {"EventsReportedEveryOtherCheck",
     {{1100, false, false, false, KEEP},
      {2100, true, false, false, KEEP},
      {3100, false, false, false, KEEP},
      {4100, false, true, false, KEEP}}},
    {"NoInputNoRepair", {{1000, false, false, false, KEEP}, {1000, false, false, false, KEEP}}},
    {"InputStillUnreportedACheckLaterMeansTheHooksAreGone",
     {{1100, false, false, false, KEEP}, {1100, false, false, false, ALL}}},
    {"LostWhileTheUserGoesOnWorking",
     {{1100, false, false, false, KEEP},
      {2100, false, false, false, ALL},
      {3100, true, false, false, KEEP}}},
    {"OneRepairThenWatchingAgain",
     {{1100, false, false, false, KEEP},
      {1100, false, false, false, ALL},
      {1100, false, false, false, KEEP},
      {1200, false, false, false, KEEP},
      {1200, false, false, false, ALL}}},
    {"InputBeforeTheHooksCameIsNotTheirs",
     {{1000, false, false, false, KEEP}, {1000, false, false, false, KEEP}}},
    // During a rest keys reach only the rest screen's hook, which passes none on.
    {"KeysSwallowedByTheRestScreensHookAreReported",
     {{1100, false, false, true, KEEP},
      {2100, false, true, false, KEEP},
      {3100, false, false, true, KEEP},
      {3100, false, false, false, KEEP}}},
    {"ReportedInputWhoseTimeMovesOnlyAfterTheCheck",
     {{1000, true, false, false, KEEP},
      {1100, false, false, false, KEEP},
      {1100, false, false, false, KEEP},
      {1100, false, false, false, KEEP}}},
    {"LostRightAfterReportedInputWhileTheUserGoesOn",
     {{1000, true, false, false, KEEP},
      {1100, false, false, false, KEEP},
      {1200, false, false, false, ALL}}},
    {"AReportClearsTheSuspicion",
     {{1100, false, false, false, KEEP},
      {1200, false, true, false, KEEP},
      {1200, false, false, false, KEEP}}},
};

class HookWatchTest : public testing::TestWithParam<Case> {};

TEST_P(HookWatchTest, AsksForTheRepairThatTheReportsCallFor) {
    CHookWatch watch;
    watch.Start(1000);
    const std::vector<Check>& checks = GetParam().checks;
    for (size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE("check " + std::to_string(i + 1));
        const Check& c = checks[i];
        EXPECT_EQ(c.eExpected, watch.Check(HookReports{c.nTime, c.bKey, c.bMouse, c.bRestKey}));
        if (c.eExpected == ALL)
            watch.Start(c.nTime);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HookWatchTest, testing::ValuesIn(kCases), CaseName());

} // namespace

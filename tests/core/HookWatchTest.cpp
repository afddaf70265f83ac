#include "HookWatch.h"
#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the hooks reported since the check before, as flags to combine.
enum Reported : unsigned {
    NOTHING = 0,
    KEY = 1,      // the activity keyboard hook
    MOUSE = 2,    // the activity mouse hook
    REST_KEY = 4, // the rest screen's keyboard hook
};

// After a check the hooks stay, or are installed anew as the main window does after a repair
// (and may at any time): the watch then starts again from that check's time.
enum Then { WATCH_ON, INSTALL_ANEW };

// One check: the system's last-input time, what the hooks reported, and the repair the watch
// must ask for.
struct Check {
    uint32_t nTime;
    unsigned nReported;
    HookRepair eExpected;
    Then eThen = WATCH_ON;
};

struct Case {
    const char* pszName;
    std::vector<Check> checks;
};

const HookRepair KEEP = HOOKS_KEEP, ALL = HOOKS_INSTALL_ALL;

// The hooks were installed at time 1000.
const Case kCases[] = {
    {"ReportedInputKeepsTheHooks",
     {{1100, KEY, KEEP}, {2100, MOUSE, KEEP}, {3100, KEY | MOUSE, KEEP}}},
    {"InputOnItsWayAtOneCheckIsReportedByTheNext", {{1100, NOTHING, KEEP}, {1100, KEY, KEEP}}},
    {"EventsReportedEveryOtherCheck",
     {{1100, NOTHING, KEEP}, {2100, KEY, KEEP}, {3100, NOTHING, KEEP}, {4100, MOUSE, KEEP}}},
    {"NoInputNoRepair", {{1000, NOTHING, KEEP}, {1000, NOTHING, KEEP}}},
    {"InputStillUnreportedACheckLaterMeansTheHooksAreGone",
     {{1100, NOTHING, KEEP}, {1100, NOTHING, ALL}}},
    {"LostWhileTheUserGoesOnWorking",
     {{1100, NOTHING, KEEP}, {2100, NOTHING, ALL}, {3100, KEY, KEEP}}},
    {"OneRepairThenWatchingAgain",
     {{1100, NOTHING, KEEP},
      {1100, NOTHING, ALL},
      {1100, NOTHING, KEEP},
      {1200, NOTHING, KEEP},
      {1200, NOTHING, ALL}}},
    // A suspicion is about the hooks that were there: hooks installed anew start clean.
    {"AnInstallForgetsTheSuspicion",
     {{1100, NOTHING, KEEP, INSTALL_ANEW}, {1100, NOTHING, KEEP}, {1100, NOTHING, KEEP}}},
    {"AnInstallForgetsTheReportBeforeIt",
     {{1100, KEY, KEEP, INSTALL_ANEW}, {1200, NOTHING, KEEP}, {1200, NOTHING, ALL}}},
    // During a rest keys reach only the rest screen's hook, which passes none on.
    {"KeysSwallowedByTheRestScreensHookAreReported",
     {{1100, REST_KEY, KEEP}, {2100, MOUSE, KEEP}, {3100, REST_KEY, KEEP}, {3100, NOTHING, KEEP}}},
    {"AKeyReportAloneClearsTheSuspicion",
     {{1100, NOTHING, KEEP}, {1100, KEY, KEEP}, {1100, NOTHING, KEEP}}},
    {"AMouseReportAloneClearsTheSuspicion",
     {{1100, NOTHING, KEEP}, {1100, MOUSE, KEEP}, {1100, NOTHING, KEEP}}},
    {"ARestKeyReportAloneClearsTheSuspicion",
     {{1100, NOTHING, KEEP}, {1100, REST_KEY, KEEP}, {1100, NOTHING, KEEP}}},
    {"ReportedInputWhoseTimeMovesOnlyAfterTheCheck",
     {{1000, KEY, KEEP}, {1100, NOTHING, KEEP}, {1100, NOTHING, KEEP}, {1100, NOTHING, KEEP}}},
    {"LostRightAfterReportedInputWhileTheUserGoesOn",
     {{1000, KEY, KEEP}, {1100, NOTHING, KEEP}, {1200, NOTHING, ALL}}},
    {"AReportClearsTheSuspicion",
     {{1100, NOTHING, KEEP}, {1200, MOUSE, KEEP}, {1200, NOTHING, KEEP}}},
    // A suspicion that the report before it explains is over: newer unreported input starts
    // a new one, which the next check settles.
    {"AnExplainedSuspicionIsOver",
     {{1000, KEY, KEEP},
      {1100, NOTHING, KEEP},
      {1100, NOTHING, KEEP},
      {1200, NOTHING, KEEP},
      {1200, NOTHING, ALL}}},
};

class HookWatchTest : public testing::TestWithParam<Case> {};

TEST_P(HookWatchTest, AsksForTheRepairThatTheReportsCallFor) {
    CHookWatch watch;
    watch.Start(1000);
    const std::vector<Check>& checks = GetParam().checks;
    for (size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE("check " + std::to_string(i + 1));
        const Check& c = checks[i];
        const HookReports reports{c.nTime, (c.nReported & KEY) != 0, (c.nReported & MOUSE) != 0,
                                  (c.nReported & REST_KEY) != 0};
        EXPECT_EQ(c.eExpected, watch.Check(reports));
        if (c.eExpected == ALL || c.eThen == INSTALL_ANEW)
            watch.Start(c.nTime);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HookWatchTest, testing::ValuesIn(kCases), CaseName());

} // namespace

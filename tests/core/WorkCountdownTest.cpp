#include "WorkCountdown.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Ticks with continuous input, as a user at work would, until nRemain seconds are left.
void WorkDownTo(CWorkCountdown& countdown, int nRemain, bool bBlinkTimer = false) {
    while (countdown.GetRemainSeconds() > nRemain) {
        // Refilled before each tick, or the count would stand still above 20 and the loop would
        // not end. A last tick made above 20 leaves ACTIVITY_CREDIT - 1 behind, so tests that
        // depend on the credit set it again afterwards.
        g_nActivityCredit = ACTIVITY_CREDIT;
        // nRemain must be at least 1, because the tick that reaches 0 reports the rest as due. A
        // failed ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_FALSE(countdown.Tick(bBlinkTimer).bRestDue);
    }
    ASSERT_EQ(nRemain, countdown.GetRemainSeconds());
}

// "00:00:ss" for the last minute, spelled out here rather than taken from the code under test.
std::string ClockText(int nSeconds) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "00:00:%02d", nSeconds);
    return sz;
}

// One tick and what it must give.
struct Step {
    int nTick;        // the tick's number in its test, named when it fails
    bool bBlinkTimer; // blink timer state passed in
    int nRemainAfter;
    int nCreditAfter; // -1: not looked at
    std::string strText;
    BlinkAction eBlink;
    // The digit a starting blink begins with, or -1 when there is none.
    int nStartDigit;
    bool bRestDue;
};

// Runs the steps in order; a failure names its tick.
void RunSteps(CWorkCountdown& countdown, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        SCOPED_TRACE("tick " + std::to_string(s.nTick));
        const TickResult r = countdown.Tick(s.bBlinkTimer);
        EXPECT_EQ(s.bRestDue, r.bRestDue);
        EXPECT_EQ(s.strText, r.strCountdown);
        EXPECT_EQ(s.eBlink, r.eBlink);
        EXPECT_EQ(s.nStartDigit, r.nStartDigit);
        EXPECT_EQ(s.nRemainAfter, countdown.GetRemainSeconds());
        if (s.nCreditAfter >= 0) {
            EXPECT_EQ(s.nCreditAfter, g_nActivityCredit);
        }
    }
}

class WorkCountdownTest : public testing::Test {
protected:
    void SetUp() override {
        // The credit is global and Restart() does not clear it, so what an earlier test left over
        // would move the first ticks of the next one.
        g_nActivityCredit = 0;
        m_countdown.Restart();
    }

    CWorkCountdown m_countdown;
};

TEST_F(WorkCountdownTest, OneInputAt23SecondsRunsToRestTickByTick) {
    WorkDownTo(m_countdown, 23);
    g_nActivityCredit = ACTIVITY_CREDIT;
    std::vector<Step> steps = {
        {1, false, 22, 2, "00:00:22", BLINK_NONE, -1, false},
        {2, false, 21, 1, "00:00:21", BLINK_NONE, -1, false},
        {3, false, 20, 0, "00:00:20", BLINK_NONE, -1, false},
        {4, false, 19, 0, "00:00:19", BLINK_START, -1, false},
    };
    // The blink timer runs from tick 4 on; the count runs down without input.
    for (int nTick = 5; nTick <= 22; ++nTick) {
        // Tick 4 left 19, so tick 5 leaves 18 and tick 22 leaves 1.
        const int nRemain = 23 - nTick;
        steps.push_back({nTick, true, nRemain, 0, ClockText(nRemain), BLINK_NONE, -1, false});
    }
    // At 0 the text is empty rather than "00:00:00", and the running blink timer is not told to
    // stop.
    steps.push_back({23, true, 0, 0, "", BLINK_NONE, -1, true});
    RunSteps(m_countdown, steps);
    EXPECT_TRUE(m_countdown.IsRestDue());
}

TEST_F(WorkCountdownTest, ContinuousInputMakesRestDueOnExactly3600thTick) {
    bool bBlinkRunning = false;
    for (int nTick = 1; nTick <= WORK_PERIOD_SECONDS; ++nTick) {
        g_nActivityCredit = ACTIVITY_CREDIT;
        const TickResult r = m_countdown.Tick(bBlinkRunning);
        // Feeds the answer back as the next tick's timer state. No stop needs handling, since the
        // count only falls here.
        if (r.eBlink == BLINK_START)
            bBlinkRunning = true;
        if (nTick < WORK_PERIOD_SECONDS) {
            ASSERT_FALSE(r.bRestDue) << "tick " << nTick;
        } else {
            EXPECT_TRUE(r.bRestDue);
        }
    }
}

TEST_F(WorkCountdownTest, NoInputKeepsTheFullPeriod) {
    // More ticks than a whole work period, so a count that ran without input would have reached
    // the rest.
    for (int nTick = 1; nTick <= 5000; ++nTick) {
        const TickResult r = m_countdown.Tick(false);
        ASSERT_FALSE(r.bRestDue) << "tick " << nTick;
        ASSERT_EQ("01:00:00", r.strCountdown) << "tick " << nTick;
        ASSERT_EQ(BLINK_NONE, r.eBlink) << "tick " << nTick;
    }
    EXPECT_EQ(WORK_PERIOD_SECONDS, m_countdown.GetRemainSeconds());
}

TEST_F(WorkCountdownTest, OneInputCountsExactlyThreeTicks) {
    g_nActivityCredit = ACTIVITY_CREDIT;
    for (int i = 0; i < 10; ++i)
        m_countdown.Tick(false);
    // Ten ticks but one input: the first three spend the credit, the other seven find none and
    // change nothing.
    EXPECT_EQ(WORK_PERIOD_SECONDS - 3, m_countdown.GetRemainSeconds());
    EXPECT_EQ(0, g_nActivityCredit);
}

TEST_F(WorkCountdownTest, WaitsAt21WithoutCreditAndSpendsOnlyOneUnitBelow) {
    WorkDownTo(m_countdown, 21);
    g_nActivityCredit = 0;
    TickResult r = m_countdown.Tick(false);
    EXPECT_EQ(21, m_countdown.GetRemainSeconds());
    EXPECT_EQ("00:00:21", r.strCountdown);
    EXPECT_EQ(BLINK_NONE, r.eBlink);

    // One unit more than the tick needs, to show that the step from 21 to 20 spends just one.
    g_nActivityCredit = 2;
    r = m_countdown.Tick(false);
    EXPECT_EQ(20, m_countdown.GetRemainSeconds());
    EXPECT_EQ(1, g_nActivityCredit);
    // The final phase neither reads nor spends the credit.
    for (int i = 0; i < 20; ++i)
        r = m_countdown.Tick(true);
    EXPECT_TRUE(r.bRestDue);
    EXPECT_EQ(1, g_nActivityCredit);
}

TEST_F(WorkCountdownTest, CreditCarriesAcrossFinalPhaseAndRestart) {
    WorkDownTo(m_countdown, 21);
    g_nActivityCredit = ACTIVITY_CREDIT;
    m_countdown.Tick(false); // 20, credit 2
    for (int i = 0; i < 20; ++i)
        m_countdown.Tick(true);
    ASSERT_TRUE(m_countdown.IsRestDue());
    EXPECT_EQ(2, g_nActivityCredit);

    m_countdown.Restart();
    EXPECT_EQ(2, g_nActivityCredit);
    // The blink timer still runs from the final phase, and the first tick of the new period stops
    // it. The two units left over count 3600 down to 3599 and 3598, then the third tick stands
    // still.
    const TickResult first = m_countdown.Tick(true);
    EXPECT_EQ(BLINK_STOP, first.eBlink);
    EXPECT_EQ("00:59:59", first.strCountdown);
    const TickResult second = m_countdown.Tick(false);
    EXPECT_EQ("00:59:58", second.strCountdown);
    const TickResult third = m_countdown.Tick(false);
    EXPECT_EQ("00:59:58", third.strCountdown);
}

TEST_F(WorkCountdownTest, FirstTickAfterRestartWithoutCreditStopsBlinkAt3600) {
    // The count does not move on this tick, so the stop must follow from the remaining value and
    // not from a change in it.
    const TickResult r = m_countdown.Tick(true);
    EXPECT_EQ(BLINK_STOP, r.eBlink);
    EXPECT_EQ("01:00:00", r.strCountdown);
    EXPECT_EQ(-1, r.nStartDigit);
}

// The countdown notice follows the last seconds, not the blink timer: it shows from 19 left to 1
// whether the timer runs or was refused, and never at 20 or above, nor with the rest due; back
// above 20 (a new period) it is gone, blink timer on or not.
TEST_F(WorkCountdownTest, NoticeShowsFrom19SecondsLeftTo1) {
    WorkDownTo(m_countdown, 22);
    for (const bool bBlinkTimer : {false, true}) {
        SCOPED_TRACE(bBlinkTimer ? "blink timer on" : "blink timer off");
        CWorkCountdown countdown = m_countdown;
        for (int nAfter = 21; nAfter >= 0; --nAfter) {
            SCOPED_TRACE(std::to_string(nAfter) + " seconds left after the tick");
            g_nActivityCredit = ACTIVITY_CREDIT;
            const TickResult r = countdown.Tick(bBlinkTimer);
            ASSERT_EQ(nAfter, countdown.GetRemainSeconds());
            EXPECT_EQ(nAfter >= 1 && nAfter <= 19, r.bShowNotice);
        }
        countdown.Restart();
        EXPECT_FALSE(countdown.Tick(bBlinkTimer).bShowNotice);
    }
}

struct BlinkCase {
    int nStart;         // remaining seconds before the tick
    bool bTimerRunning; // blink timer state passed in
    int nAfter;         // remaining seconds after the tick
    BlinkAction eBlink;
    int nStartDigit;
};

class BlinkDecisionTest : public testing::TestWithParam<BlinkCase> {};

// From 21 the tick leaves 20 and starts nothing; from 20 it leaves 19 and starts the blink. At 20
// either timer state is kept, and a running timer is stopped only at 21. A start at 19 or 10 has
// no digit, while one at 9 or 1 gives that digit.
TEST_P(BlinkDecisionTest, DecidesOnTheNewValue) {
    const BlinkCase& c = GetParam();
    g_nActivityCredit = 0;
    CWorkCountdown countdown;
    countdown.Restart();
    WorkDownTo(countdown, c.nStart, true);
    g_nActivityCredit = ACTIVITY_CREDIT;
    char szText[16];
    // Holds only for nAfter from 1 to 59: the minutes are fixed at 00, and at 0 the text would be
    // empty and the rest due.
    std::snprintf(szText, sizeof szText, "00:00:%02d", c.nAfter);
    RunSteps(countdown,
             {{1, c.bTimerRunning, c.nAfter, -1, szText, c.eBlink, c.nStartDigit, false}});
}

INSTANTIATE_TEST_SUITE_P(Boundaries, BlinkDecisionTest,
                         testing::Values(BlinkCase{22, false, 21, BLINK_NONE, -1},
                                         BlinkCase{22, true, 21, BLINK_STOP, -1},
                                         BlinkCase{21, false, 20, BLINK_NONE, -1},
                                         BlinkCase{21, true, 20, BLINK_NONE, -1},
                                         BlinkCase{20, false, 19, BLINK_START, -1},
                                         BlinkCase{20, true, 19, BLINK_NONE, -1},
                                         BlinkCase{16, true, 15, BLINK_NONE, -1},
                                         BlinkCase{11, false, 10, BLINK_START, -1},
                                         BlinkCase{10, false, 9, BLINK_START, 9},
                                         BlinkCase{10, true, 9, BLINK_NONE, -1},
                                         BlinkCase{2, false, 1, BLINK_START, 1}),
                         [](const testing::TestParamInfo<BlinkCase>& info) {
                             // Test names must be unique, so no two cases may share both the start
                             // and the timer state; {22, true} becomes "From22TimerOn".
                             return "From" + std::to_string(info.param.nStart) +
                                    (info.param.bTimerRunning ? "TimerOn" : "TimerOff");
                         });

} // namespace

#include "WorkCountdown.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WorkCountdownTest : public testing::Test {
protected:
    void SetUp() override {
        g_nActivityCredit = 0;
        m_countdown.Restart();
    }

    // Counts ticks down to r with continuous input, as a user at work would.
    void WorkDownTo(int r) {
        while (m_countdown.GetRemainSeconds() > r) {
            g_nActivityCredit = ACTIVITY_CREDIT;
            const TickResult res = m_countdown.Tick(false);
            ASSERT_FALSE(res.bRestDue);
        }
        ASSERT_EQ(r, m_countdown.GetRemainSeconds());
    }

    CWorkCountdown m_countdown;
};

struct Step {
    int nTick;
    int nRemainAfter;
    int nCreditAfter;
    const char* pszText;
    BlinkAction eBlink;
    int nStartDigit;
    bool bRestDue;
};

TEST_F(WorkCountdownTest, OneInputAt23SecondsRunsToRestTickByTick) {
    WorkDownTo(23);
    g_nActivityCredit = ACTIVITY_CREDIT;
    const Step steps[] = {
        {1, 22, 2, "00:00:22", BLINK_NONE, -1, false},
        {2, 21, 1, "00:00:21", BLINK_NONE, -1, false},
        {3, 20, 0, "00:00:20", BLINK_NONE, -1, false},
        {4, 19, 0, "00:00:19", BLINK_START, -1, false},
    };
    bool bBlinkRunning = false;
    for (const Step& s : steps) {
        SCOPED_TRACE("tick " + std::to_string(s.nTick));
        const TickResult r = m_countdown.Tick(bBlinkRunning);
        EXPECT_EQ(s.bRestDue, r.bRestDue);
        EXPECT_EQ(s.pszText, r.strCountdown);
        EXPECT_EQ(s.eBlink, r.eBlink);
        EXPECT_EQ(s.nStartDigit, r.nStartDigit);
        EXPECT_EQ(s.nRemainAfter, m_countdown.GetRemainSeconds());
        EXPECT_EQ(s.nCreditAfter, g_nActivityCredit);
        bBlinkRunning = bBlinkRunning || r.eBlink == BLINK_START;
    }
    for (int nTick = 5; nTick <= 22; ++nTick) {
        SCOPED_TRACE("tick " + std::to_string(nTick));
        const TickResult r = m_countdown.Tick(true);
        const int nExpected = 23 - nTick;
        char sz[16];
        std::snprintf(sz, sizeof sz, "00:00:%02d", nExpected);
        EXPECT_FALSE(r.bRestDue);
        EXPECT_EQ(sz, r.strCountdown);
        EXPECT_EQ(BLINK_NONE, r.eBlink);
        EXPECT_EQ(-1, r.nStartDigit);
        EXPECT_EQ(nExpected, m_countdown.GetRemainSeconds());
    }
    const TickResult last = m_countdown.Tick(true);
    EXPECT_TRUE(last.bRestDue);
    EXPECT_TRUE(last.strCountdown.empty());
    EXPECT_EQ(BLINK_NONE, last.eBlink);
    EXPECT_EQ(-1, last.nStartDigit);
    EXPECT_TRUE(m_countdown.IsRestDue());
}

TEST_F(WorkCountdownTest, ContinuousInputMakesRestDueOnExactly3600thTick) {
    bool bBlinkRunning = false;
    for (int nTick = 1; nTick <= WORK_PERIOD_SECONDS; ++nTick) {
        g_nActivityCredit = ACTIVITY_CREDIT;
        const TickResult r = m_countdown.Tick(bBlinkRunning);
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
    EXPECT_EQ(WORK_PERIOD_SECONDS - 3, m_countdown.GetRemainSeconds());
    EXPECT_EQ(0, g_nActivityCredit);
}

TEST_F(WorkCountdownTest, WaitsAt21WithoutCreditAndSpendsOnlyOneUnitBelow) {
    WorkDownTo(21);
    g_nActivityCredit = 0;
    TickResult r = m_countdown.Tick(false);
    EXPECT_EQ(21, m_countdown.GetRemainSeconds());
    EXPECT_EQ("00:00:21", r.strCountdown);
    EXPECT_EQ(BLINK_NONE, r.eBlink);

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
    WorkDownTo(21);
    g_nActivityCredit = ACTIVITY_CREDIT;
    m_countdown.Tick(false); // 20, credit 2
    for (int i = 0; i < 20; ++i)
        m_countdown.Tick(true);
    ASSERT_TRUE(m_countdown.IsRestDue());
    EXPECT_EQ(2, g_nActivityCredit);

    m_countdown.Restart();
    EXPECT_EQ(2, g_nActivityCredit);
    const TickResult first = m_countdown.Tick(true);
    EXPECT_EQ(BLINK_STOP, first.eBlink);
    EXPECT_EQ("00:59:59", first.strCountdown);
    const TickResult second = m_countdown.Tick(false);
    EXPECT_EQ("00:59:58", second.strCountdown);
    const TickResult third = m_countdown.Tick(false);
    EXPECT_EQ("00:59:58", third.strCountdown);
}

TEST_F(WorkCountdownTest, FirstTickAfterRestartWithoutCreditStopsBlinkAt3600) {
    const TickResult r = m_countdown.Tick(true);
    EXPECT_EQ(BLINK_STOP, r.eBlink);
    EXPECT_EQ("01:00:00", r.strCountdown);
    EXPECT_EQ(-1, r.nStartDigit);
}

struct BlinkCase {
    int nStart;         // remaining seconds before the tick
    bool bTimerRunning; // blink timer state passed in
    int nAfter;         // remaining seconds after the tick
    BlinkAction eBlink;
    int nStartDigit;
};

class BlinkDecisionTest : public testing::TestWithParam<BlinkCase> {};

TEST_P(BlinkDecisionTest, DecidesOnTheNewValue) {
    const BlinkCase& c = GetParam();
    g_nActivityCredit = 0;
    CWorkCountdown countdown;
    countdown.Restart();
    while (countdown.GetRemainSeconds() > c.nStart) {
        g_nActivityCredit = ACTIVITY_CREDIT;
        countdown.Tick(true);
    }
    g_nActivityCredit = ACTIVITY_CREDIT;
    const TickResult r = countdown.Tick(c.bTimerRunning);
    EXPECT_EQ(c.nAfter, countdown.GetRemainSeconds());
    EXPECT_EQ(c.eBlink, r.eBlink);
    EXPECT_EQ(c.nStartDigit, r.nStartDigit);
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
                             return "From" + std::to_string(info.param.nStart) +
                                    (info.param.bTimerRunning ? "TimerOn" : "TimerOff");
                         });

} // namespace

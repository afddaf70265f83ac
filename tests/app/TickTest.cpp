// The one-second tick as the program's timer delivers it, and the texts it writes.
#include "CaseName.h"
#include "AppTest.h"
#include "Input.h"
#include "WindowQuery.h"

#include <functional>

namespace {

struct InputCase {
    const char* pszName;
    std::function<void()> fnGive;
};

// A timer id that the program never sets.
const UINT_PTR TIMER_NOT_THE_PROGRAMS = 7;

} // namespace

class TickTest : public AppTest {};

TEST_F(TickTest, WithoutInputTicksKeepTheFullPeriod) {
    ASSERT_TRUE(Start());
    const size_t nBefore = m_observer.Count();
    m_app.PostTicks(5);
    ASSERT_TRUE(m_app.Flush());

    EXPECT_EQ(L"01:00:00", m_app.CountdownText());
    EXPECT_EQ(TitleWith(L"01:00:00"), m_app.Caption());
    const std::vector<TrayRecord> vecTicks = RecordsSince(nBefore);
    ASSERT_GE(vecTicks.size(), 5u);
    for (const TrayRecord& record : vecTicks) {
        EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), record.nMessage);
        EXPECT_EQ(TitleWith(L"01:00:00"), record.strTip);
    }
}

class OneInputTest : public AppTest, public testing::WithParamInterface<InputCase> {};

// One event gives a credit of three counted seconds, whichever ticks (the test's or the
// program's own) take them; then the count waits for the next input.
TEST_P(OneInputTest, LetsExactlyThreeTicksCount) {
    ASSERT_TRUE(Start());
    m_app.PostTicks(2);
    ASSERT_TRUE(m_app.Flush());
    ASSERT_EQ(L"01:00:00", m_app.CountdownText()) << "input came from somewhere else";

    GetParam().fnGive();
    m_app.PostTicks(4);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(L"00:59:57", m_app.CountdownText());
    m_app.PostTicks(3);
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(L"00:59:57", m_app.CountdownText());
    EXPECT_EQ(TitleWith(L"00:59:57"), m_app.Caption());
    // The key state belongs to the whole Wine session: leave no key down for later tests.
    SendKeyEvent(VK_SHIFT, true);
}

INSTANTIATE_TEST_SUITE_P(Events, OneInputTest,
                         testing::Values(InputCase{"MouseMove", [] { SendMouseNudge(); }},
                                         InputCase{"KeyDown",
                                                   [] { SendKeyEvent(VK_SHIFT, false); }},
                                         InputCase{"KeyUp", [] { SendKeyEvent(VK_SHIFT, true); }}),
                         CaseName());

// Also: the rest page's display follows while that page is hidden behind the first tab.
TEST_F(TickTest, CaptionTooltipAndDisplayCarryTheCountdownByteForByte) {
    ASSERT_TRUE(Start());
    ASSERT_FALSE(::IsWindowVisible(m_app.Page(PAGE_REST)));
    SendMouseNudge();
    m_app.PostTicks(4);
    ASSERT_TRUE(m_app.Flush());

    const std::wstring strCaption = m_app.Caption();
    EXPECT_EQ(TitleWith(L"00:59:57"), strCaption);
    EXPECT_EQ(strCaption, Records().back().strTip);
    // A program that reads the caption with the ANSI call on a Chinese system gets the bytes it
    // always got: the title, the 17 bytes of the suffix in GBK, the countdown.
    ASSERT_EQ(936u, ::GetACP()) << "this check is for a Chinese system";
    const std::string strBytes = WindowBytesOf(m_app.MainWindow());
    EXPECT_EQ("53 6F 6D 6E 61 76 65 6C 20 2D 20 B5 E7 C4 D4 B1 D8 B1 B8 C8 ED BC FE",
              HexBytes(strBytes.substr(0, 23)));
    EXPECT_EQ("20 0A D0 DD CF A2 CA B1 BC E4 B5 B9 BC C6 CA B1 5B",
              HexBytes(strBytes.substr(23, 17)));
    EXPECT_EQ("00:59:57]", strBytes.substr(23 + 17));
    EXPECT_EQ(L"00:59:57", m_app.CountdownText());
    EXPECT_FALSE(::IsWindowVisible(m_app.Page(PAGE_REST)));

    m_app.SelectTab(PAGE_REST);
    EXPECT_TRUE(::IsWindowVisible(m_app.Page(PAGE_REST)));
    EXPECT_EQ(L"00:59:57", m_app.CountdownText());
}

// An expiry of a timer the program does not own changes nothing: no count, no tray call, no
// text. Checked within the second after one of the program's own ticks, when no other tick can
// come.
TEST_F(TickTest, UnknownTimerIdChangesNothing) {
    ASSERT_TRUE(Start());
    const ULONGLONG nTick = WaitForRealTick();
    ASSERT_NE(0u, nTick);
    SendMouseNudge();
    const size_t nBefore = m_observer.Count();
    const std::wstring strCaption = m_app.Caption();
    for (int nExpiry = 0; nExpiry < 3; ++nExpiry)
        m_app.PostTimer(TIMER_NOT_THE_PROGRAMS);
    ASSERT_TRUE(m_app.Flush());

    EXPECT_TRUE(RecordsSince(nBefore).empty());
    EXPECT_EQ(L"01:00:00", m_app.CountdownText());
    EXPECT_EQ(strCaption, m_app.Caption());
    EXPECT_TRUE(::IsWindowVisible(m_app.MainWindow()));
    // The credit was there all along: a real tick counts it.
    m_app.PostTick();
    ASSERT_TRUE(m_app.Flush());
    EXPECT_EQ(L"00:59:59", m_app.CountdownText());
    EXPECT_TRUE(StillQuiet(nTick)) << "a tick of the program's own fell into the check";
}

// Blink steps outside the blinking phase: the icon stays the program icon, and every expiry of
// the blink timer still makes exactly one call to the shell. (The blinking itself, through the
// last 20 seconds and the rest, is followed in the work period test.)
#include "AppTest.h"
#include "WindowQuery.h"

class BlinkTest : public AppTest {};

TEST_F(BlinkTest, EachBlinkExpirySendsOneModificationWithTheNormalIcon) {
    ASSERT_TRUE(Start());
    const int nNormal = Records().front().nIcon;
    const ULONGLONG nTick = WaitForRealTick();
    ASSERT_NE(0u, nTick);
    const size_t nBefore = m_observer.Count();
    const std::wstring strTip = Records().back().strTip;

    const int BLINKS = 10;
    m_app.PostBlinks(BLINKS);
    ASSERT_TRUE(m_app.Flush());

    const std::vector<TrayRecord> vecBlinks = RecordsSince(nBefore);
    EXPECT_EQ(static_cast<size_t>(BLINKS), vecBlinks.size());
    for (const TrayRecord& record : vecBlinks) {
        EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), record.nMessage);
        EXPECT_EQ(nNormal, record.nIcon) << "a blink step above 20 s shows another icon";
        EXPECT_EQ(strTip, record.strTip) << "the tooltip goes along unchanged";
    }
    EXPECT_TRUE(StillQuiet(nTick)) << "a tick of the program's own fell into the check";
}

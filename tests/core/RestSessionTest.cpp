/*
 * Checks how the seconds rested are worded, down to the GBK bytes, and from which tick a rest may
 * be closed.
 */
#include "RestSession.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatElapsedTest, Table) {
    const struct {
        // The size in bytes, not characters: six digits and three two-byte characters make 12, and
        // at 100 hours a third hour digit makes 13.
        int n;
        const char* psz;
        size_t nBytes;
    } cases[] = {
        {0, "00时00分00秒", 12},     {1, "00时00分01秒", 12},       {59, "00时00分59秒", 12},
        {60, "00时01分00秒", 12},    {3599, "00时59分59秒", 12},    {3600, "01时00分00秒", 12},
        {86400, "24时00分00秒", 12}, {360000, "100时00分00秒", 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.psz, FormatElapsed(c.n)) << c.n;
        EXPECT_EQ(c.nBytes, FormatElapsed(c.n).size()) << c.n;
    }
}

TEST(FormatElapsedTest, UsesCodePage936Bytes) {
    // 时 CA B1, 分 B7 D6, 秒 C3 EB
    EXPECT_EQ("00\xCA\xB1"
              "00\xB7\xD6"
              "01\xC3\xEB",
              FormatElapsed(1));
}

TEST(RestSessionTest, MayCloseFromSixtyTicksOn) {
    CRestSession session;
    EXPECT_FALSE(session.MayClose());
    EXPECT_EQ(0, session.GetElapsedSeconds());
    for (int n = 1; n <= 61; ++n) {
        const std::string s = session.Tick();
        EXPECT_EQ(FormatElapsed(n), s);
        // The limit is inclusive: the tick that reaches MIN_REST_SECONDS already allows closing.
        EXPECT_EQ(n >= MIN_REST_SECONDS, session.MayClose()) << "after " << n << " ticks";
    }
    EXPECT_EQ(61, session.GetElapsedSeconds());
}

} // namespace

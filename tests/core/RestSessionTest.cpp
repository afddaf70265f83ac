#include "RestLayout.h"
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

// The row for displays of several sizes, odd ones among them (integer halves, rounded down).
TEST(RestLayoutTest, OneRowAboveTheMiddleForEveryDisplaySize) {
    const struct {
        int cx, cy;
        int nLabelX, nElapsedX, nButtonX, y;
    } cases[] = {
        {800, 600, 295, 350, 535, 290},  {640, 480, 215, 270, 455, 230},
        {1024, 768, 407, 462, 647, 374}, {1920, 1080, 855, 910, 1095, 530},
        {1366, 767, 578, 633, 818, 373},
    };
    for (const auto& c : cases) {
        const RestLayout layout = LayOutRestScreen(c.cx, c.cy);
        const RestControlPlace places[] = {layout.label, layout.elapsed, layout.button};
        const int nX[] = {c.nLabelX, c.nElapsedX, c.nButtonX};
        const int nWidth[] = {50, 80, 100}, nHeight[] = {15, 15, 20};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy << ", control " << i);
            EXPECT_EQ(nX[i], places[i].x);
            EXPECT_EQ(c.y, places[i].y);
            EXPECT_EQ(nWidth[i], places[i].nWidth);
            EXPECT_EQ(nHeight[i], places[i].nHeight);
        }
    }
}

} // namespace

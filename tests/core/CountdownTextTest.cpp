#include "CountdownText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kTitle = "Somnavel - 电脑必备软件";

TEST(FormatCountdownTest, Table) {
    const struct {
        int n;
        const char* psz;
    } cases[] = {
        {3600, "01:00:00"},  {3599, "00:59:59"},   {61, "00:01:01"},
        {60, "00:01:00"},    {1, "00:00:01"},      {0, "00:00:00"},
        {86400, "24:00:00"}, {359999, "99:59:59"}, {360000, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.psz, FormatCountdown(c.n)) << c.n;
}

TEST(ComposeTitleTest, EmptyCountdownIsTheTitleByteForByte) {
    EXPECT_EQ(kTitle, ComposeTitle(kTitle, ""));
}

TEST(ComposeTitleTest, SuffixBytesAreExact) {
    const std::string s = ComposeTitle(kTitle, "00:00:59");
    const unsigned char suffix[] = {0x20, 0x0A, 0xD0, 0xDD, 0xCF, 0xA2, 0xCA, 0xB1, 0xBC,
                                    0xE4, 0xB5, 0xB9, 0xBC, 0xC6, 0xCA, 0xB1, 0x5B};
    const std::string expected = kTitle + std::string(suffix, suffix + sizeof suffix) + "00:00:59]";
    EXPECT_EQ(expected, s);
    EXPECT_EQ(kTitle.size() + 26, s.size());
}

TEST(FitToFieldTest, ShortTextIsUnchanged) {
    const std::string s = ComposeTitle(kTitle, "01:00:00");
    EXPECT_EQ(s, FitToField(s, 128));
    // One that fills the field exactly, its NUL included.
    const std::string strFull(127, 'x');
    EXPECT_EQ(strFull, FitToField(strFull, 128));
}

TEST(FitToFieldTest, LongTitleIsCutAtACharacterBoundary) {
    // 'A' then Chinese characters: with 127 usable bytes an odd ASCII prefix lets the cut
    // fall in the middle of a character unless the boundary is respected.
    std::string strTitle = "A";
    for (int i = 0; i < 80; ++i)
        strTitle += "电";
    const std::string s = FitToField(ComposeTitle(strTitle, "00:10:00"), 128);
    EXPECT_EQ(127u, s.size());
    EXPECT_EQ(strTitle.substr(0, 127), s);

    std::string strEven;
    for (int i = 0; i < 80; ++i)
        strEven += "电";
    const std::string t = FitToField(strEven, 128);
    EXPECT_EQ(126u, t.size()); // 127 would split the 64th character
    EXPECT_EQ(strEven.substr(0, 126), t);
}

// A character whose second byte would not fit goes whole: one whose trail byte is '\' (誠, 0x95
// 0x5C in GBK), and those of the lowest and the highest lead byte (丂 0x81 0x40, 0xFE 0x50).
TEST(FitToFieldTest, TrailByteThatLooksLikeBackslashIsKeptWithItsLead) {
    for (const char* pszChar : {"\x95\x5C", "\x81\x40", "\xFE\x50"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(pszChar)));
        std::string s(126, 'x');
        s += pszChar;
        EXPECT_EQ(std::string(126, 'x'), FitToField(s, 128));
        EXPECT_EQ(s, FitToField(s, 129));
    }
}

} // namespace

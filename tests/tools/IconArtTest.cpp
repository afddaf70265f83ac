/*
 * Checks the drawn icons as files, as encoded bytes and as single pixels. The file tests compare a
 * fresh MakeAllIcons result byte for byte with a folder, once the committed one and once a
 * temporary one that the command-line tool fills. The layout test reads an encoded ICO by offset
 * through little-endian helpers, and the drawing tests sample pixels of the clock and digit
 * images. The tests share no state.
 */
#include "IconArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdlib.h> // mkdtemp
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t i) {
    // A byte promotes to signed int, so the top one is cast first: 0x80 shifted by 24 would not
    // fit an int.
    return bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
           static_cast<std::uint32_t>(bytes[i + 3]) << 24;
}

unsigned U16At(const std::vector<std::uint8_t>& bytes, std::size_t i) {
    return bytes[i] | bytes[i + 1] << 8;
}

void ExpectSameIcons(const fs::path& dir) {
    const std::vector<IconFile> files = MakeAllIcons();
    // A wrong count ends only this helper, not the calling test, which still goes on to remove its
    // folder.
    ASSERT_EQ(11u, files.size());
    for (const IconFile& file : files) {
        SCOPED_TRACE(file.strName);
        EXPECT_TRUE(file.bytes == ReadFile(dir / file.strName))
            << "differs from the tool's drawing; redraw with the update_icons target";
    }
}

int CountInk(const IconImage& image) {
    int n = 0;
    for (std::uint32_t pixel : image.pixels)
        n += pixel == DIGIT_INK;
    return n;
}

TEST(IconFilesTest, CommittedIconsAreWhatTheToolDraws) { ExpectSameIcons(SOMNAVEL_ICON_DIR); }

TEST(IconFilesTest, ToolWritesTheIconsIntoAFolder) {
    // mkdtemp replaces the six X in place, so the template must be a writable string; afterwards
    // it holds the folder's real name.
    std::string strTemplate = (fs::temp_directory_path() / "somnavel-icons-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(strTemplate.data()));
    const fs::path dir = strTemplate;
    // Both paths are quoted so that a space in either does not split the command.
    const std::string strCommand =
        std::string("\"") + SOMNAVEL_MAKE_ICONS + "\" \"" + dir.string() + "\"";
    ASSERT_EQ(0, std::system(strCommand.c_str()));
    ExpectSameIcons(dir);
    fs::remove_all(dir);
}

TEST(IconFilesTest, IcoLayoutIsOneBottomUp32BitImageWithAnEmptyMask) {
    const IconImage image = DrawDigitIcon(7);
    const std::vector<std::uint8_t> ico = EncodeIco(image);
    // File header 6, directory entry 16, bitmap header 40, pixels 1024 and mask 64 make 1150
    // bytes. A mask row is 16 bits padded to 4 bytes, hence 16 * 4.
    ASSERT_EQ(6u + 16 + 40 + 16 * 16 * 4 + 16 * 4, ico.size());
    EXPECT_EQ(0u, U16At(ico, 0));
    EXPECT_EQ(1u, U16At(ico, 2)); // icon
    EXPECT_EQ(1u, U16At(ico, 4)); // one image
    EXPECT_EQ(16, ico[6]);
    EXPECT_EQ(16, ico[7]);
    EXPECT_EQ(1u, U16At(ico, 10));  // planes
    EXPECT_EQ(32u, U16At(ico, 12)); // bits
    // Everything after the 22 bytes of header and entry is image data: 1150 - 22 = 1128.
    EXPECT_EQ(ico.size() - 22, U32At(ico, 14));
    EXPECT_EQ(22u, U32At(ico, 18));
    EXPECT_EQ(40u, U32At(ico, 22));
    EXPECT_EQ(16u, U32At(ico, 26));
    EXPECT_EQ(32u, U32At(ico, 30)); // XOR and AND heights together
    EXPECT_EQ(32u, U16At(ico, 36));
    EXPECT_EQ(0u, U32At(ico, 38)); // BI_RGB
    // The first stored row is the bottom one, in BGRA order.
    const std::size_t nXor = 22 + 40;
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(image.At(x, 15), U32At(ico, nXor + 4 * x)) << "x=" << x;
    // The top row is stored last, 15 rows of 64 bytes further on: pixel (5, 0) lies at 62 + 960 +
    // 20 = 1042.
    EXPECT_EQ(image.At(5, 0), U32At(ico, nXor + 15 * 64 + 4 * 5));
    for (std::size_t i = nXor + 16 * 16 * 4; i < ico.size(); ++i)
        EXPECT_EQ(0, ico[i]) << "AND mask byte " << i;
}

TEST(ClockIconTest, FrameFaceTicksAndHands) {
    const IconImage image = DrawClockIcon();
    ASSERT_EQ(32, image.nSize);
    for (std::uint32_t pixel : image.pixels)
        ASSERT_EQ(0xFFu, pixel >> 24) << "every pixel opaque";
    // One loop covers the four edges, so each corner is checked twice.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(CLOCK_FRAME, image.At(i, 0));
        EXPECT_EQ(CLOCK_FRAME, image.At(i, 31));
        EXPECT_EQ(CLOCK_FRAME, image.At(0, i));
        EXPECT_EQ(CLOCK_FRAME, image.At(31, i));
    }
    // Near white at the top of the face, pink at the bottom.
    EXPECT_EQ(CLOCK_FACE_TOP, image.At(4, 2));
    EXPECT_EQ(CLOCK_FACE_BOTTOM, image.At(4, 29));
    EXPECT_GT(image.At(4, 2) & 0xFF, image.At(4, 29) & 0xFF) << "blue fades towards pink";
    // Ticks at 12, 3, 6 and 9; the hands from the centre to 12 and to 3; face between them.
    EXPECT_EQ(CLOCK_MARK, image.At(15, 4));
    EXPECT_EQ(CLOCK_MARK, image.At(27, 16));
    EXPECT_EQ(CLOCK_MARK, image.At(16, 27));
    EXPECT_EQ(CLOCK_MARK, image.At(4, 15));
    EXPECT_EQ(CLOCK_MARK, image.At(15, 10));
    EXPECT_EQ(CLOCK_MARK, image.At(21, 16));
    EXPECT_NE(CLOCK_MARK, image.At(10, 16)) << "no hand to 9";
    EXPECT_NE(CLOCK_MARK, image.At(16, 21)) << "no hand to 6";
    EXPECT_NE(CLOCK_MARK, image.At(8, 8));
}

TEST(DigitIconTest, LightInkOnBlackAndEveryDigitDiffers) {
    // Equal drawings collapse into one entry, so ten entries at the end mean that no two digits
    // look alike.
    std::set<std::vector<std::uint32_t>> seen;
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        const IconImage image = DrawDigitIcon(n);
        ASSERT_EQ(16, image.nSize);
        for (std::uint32_t pixel : image.pixels)
            EXPECT_TRUE(pixel == DIGIT_PAPER || pixel == DIGIT_INK);
        EXPECT_EQ(DIGIT_PAPER, image.At(0, 0));
        EXPECT_EQ(DIGIT_PAPER, image.At(15, 15));
        // More than 20 of the 256 pixels must be ink, which rules out a blank or nearly blank
        // drawing.
        EXPECT_GT(CountInk(image), 20);
        seen.insert(image.pixels);
    }
    EXPECT_EQ(10u, seen.size());
}

TEST(DigitIconTest, ZeroCarriesADiagonalStroke) {
    const IconImage zero = DrawDigitIcon(0);
    // Inside the ring, on the rising diagonal from bottom left to top right.
    EXPECT_EQ(DIGIT_INK, zero.At(7, 7));
    // On that diagonal x + y is 14, as in (7, 7), (9, 5) and (5, 9); (5, 5) adds up to 10 and lies
    // beside it.
    EXPECT_EQ(DIGIT_INK, zero.At(9, 5));
    EXPECT_EQ(DIGIT_INK, zero.At(5, 9));
    EXPECT_EQ(DIGIT_PAPER, zero.At(5, 5));
}

} // namespace

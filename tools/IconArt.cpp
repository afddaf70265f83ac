#include "IconArt.h"

#include <cstddef>

namespace {

void Fill(IconImage& image, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            image.pixels[y * image.nSize + x] = colour;
}

std::uint32_t Blend(std::uint32_t from, std::uint32_t to, int nStep, int nSteps) {
    std::uint32_t result = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        result |= static_cast<std::uint32_t>(a + (b - a) * nStep / nSteps) << shift;
    }
    return result;
}

// A 5 x 7 font, one string per row, '#' for ink; drawn twice the size.
constexpr int GLYPH_W = 5;
constexpr int GLYPH_H = 7;
constexpr int GLYPH_SCALE = 2;
const char* const GLYPHS[10][GLYPH_H] = {
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},
};

void PutU16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

} // namespace

IconImage DrawClockIcon() {
    IconImage image;
    image.nSize = CLOCK_SIZE;
    image.pixels.assign(std::size_t{CLOCK_SIZE} * CLOCK_SIZE, CLOCK_FRAME);
    // Face inside a two-pixel frame, shaded row by row.
    const int nFirst = 2, nLast = CLOCK_SIZE - 3;
    for (int y = nFirst; y <= nLast; ++y)
        Fill(image, nFirst, y, nLast, y,
             Blend(CLOCK_FACE_TOP, CLOCK_FACE_BOTTOM, y - nFirst, nLast - nFirst));
    // Ticks at 12, 6, 9 and 3, two pixels wide around the centre lines 15 and 16.
    Fill(image, 15, 3, 16, 6, CLOCK_MARK);
    Fill(image, 15, 25, 16, 28, CLOCK_MARK);
    Fill(image, 3, 15, 6, 16, CLOCK_MARK);
    Fill(image, 25, 15, 28, 16, CLOCK_MARK);
    // The long hand to 12 and the short hand to 3.
    Fill(image, 15, 8, 16, 16, CLOCK_MARK);
    Fill(image, 15, 15, 22, 16, CLOCK_MARK);
    return image;
}

IconImage DrawDigitIcon(int nDigit) {
    IconImage image;
    image.nSize = DIGIT_SIZE;
    image.pixels.assign(std::size_t{DIGIT_SIZE} * DIGIT_SIZE, DIGIT_PAPER);
    const int nLeft = (DIGIT_SIZE - GLYPH_W * GLYPH_SCALE + 1) / 2;
    const int nTop = (DIGIT_SIZE - GLYPH_H * GLYPH_SCALE) / 2;
    for (int row = 0; row < GLYPH_H; ++row)
        for (int col = 0; col < GLYPH_W; ++col)
            if (GLYPHS[nDigit][row][col] == '#')
                Fill(image, nLeft + col * GLYPH_SCALE, nTop + row * GLYPH_SCALE,
                     nLeft + col * GLYPH_SCALE + GLYPH_SCALE - 1,
                     nTop + row * GLYPH_SCALE + GLYPH_SCALE - 1, DIGIT_INK);
    return image;
}

std::vector<std::uint8_t> EncodeIco(const IconImage& image) {
    const std::uint32_t n = static_cast<std::uint32_t>(image.nSize);
    const std::uint32_t nHeaderBytes = 40;
    const std::uint32_t nXorBytes = n * n * 4;
    const std::uint32_t nAndStride = (n + 31) / 32 * 4;
    const std::uint32_t nAndBytes = nAndStride * n;
    const std::uint32_t nImageBytes = nHeaderBytes + nXorBytes + nAndBytes;
    const std::uint32_t nImageOffset = 6 + 16;

    std::vector<std::uint8_t> out;
    // ICONDIR: reserved, type 1 (icon), one image.
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    // ICONDIRENTRY: width, height, colour count, reserved, planes, bits, size, offset.
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(0);
    out.push_back(0);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, nImageBytes);
    PutU32(out, nImageOffset);
    // BITMAPINFOHEADER: the height counts the XOR and AND bitmaps together.
    PutU32(out, nHeaderBytes);
    PutU32(out, n);
    PutU32(out, 2 * n);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0); // BI_RGB
    PutU32(out, nXorBytes + nAndBytes);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    // XOR bitmap: BGRA, bottom row first.
    for (int y = image.nSize - 1; y >= 0; --y)
        for (int x = 0; x < image.nSize; ++x)
            PutU32(out, image.At(x, y));
    // AND mask: every pixel opaque.
    out.insert(out.end(), nAndBytes, 0);
    return out;
}

std::vector<IconFile> MakeAllIcons() {
    std::vector<IconFile> files{{"Somnavel.ico", EncodeIco(DrawClockIcon())}};
    for (int n = 0; n < 10; ++n)
        files.push_back({"digit" + std::to_string(n) + ".ico", EncodeIco(DrawDigitIcon(n))});
    return files;
}

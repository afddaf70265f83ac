// The program's icons drawn from code, and their .ico encoding. Platform-free: the
// icon file structures are written byte by byte, without Windows headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Colours are 0xAARRGGBB.
constexpr std::uint32_t CLOCK_FRAME = 0xFF800000;       // deep red
constexpr std::uint32_t CLOCK_FACE_TOP = 0xFFFAFAFA;    // near white
constexpr std::uint32_t CLOCK_FACE_BOTTOM = 0xFFFFB6C1; // pink
constexpr std::uint32_t CLOCK_MARK = 0xFFD00000;        // red ticks and hands
constexpr std::uint32_t DIGIT_INK = 0xFFB0C4DE;         // light grey-blue
constexpr std::uint32_t DIGIT_PAPER = 0xFF000000;       // black

constexpr int CLOCK_SIZE = 32;
constexpr int DIGIT_SIZE = 16;

// A square image, rows from the top.
struct IconImage {
    int nSize = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[y * nSize + x]; }
};

IconImage DrawClockIcon();
IconImage DrawDigitIcon(int nDigit);

// A one-image .ico file: ICONDIR, one entry, BITMAPINFOHEADER, 32-bit BGRA rows bottom-up
// and an all-zero AND mask.
std::vector<std::uint8_t> EncodeIco(const IconImage& image);

struct IconFile {
    std::string strName; // file name under res/icons
    std::vector<std::uint8_t> bytes;
};

// Every icon the resource script names, in its order.
std::vector<IconFile> MakeAllIcons();

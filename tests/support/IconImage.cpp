#include "IconImage.h"

namespace {

std::string BitmapBits(HBITMAP hBitmap, const BITMAP& bm) {
    // The same byte count as Wine's shell32 asks for: whole 16-bit words.
    const size_t nBytes =
        (static_cast<size_t>(bm.bmPlanes) * static_cast<size_t>(bm.bmWidth) *
             static_cast<size_t>(bm.bmHeight) * static_cast<size_t>(bm.bmBitsPixel) +
         15) /
        16 * 2;
    std::string strBits(nBytes, '\0');
    ::GetBitmapBits(hBitmap, static_cast<LONG>(nBytes), &strBits[0]);
    return strBits;
}

std::string Header(UINT nWidth, UINT nHeight, UINT nPlanes, UINT nBpp) {
    const UINT header[4] = {nWidth, nHeight, nPlanes, nBpp};
    return std::string(reinterpret_cast<const char*>(header), sizeof header);
}

} // namespace

std::string IconImage(HICON hIcon) {
    std::string strImage;
    ICONINFO info{};
    if (!hIcon || !::GetIconInfo(hIcon, &info))
        return strImage;
    BITMAP bmMask{}, bmColour{};
    ::GetObjectA(info.hbmMask, sizeof bmMask, &bmMask);
    if (info.hbmColor) {
        ::GetObjectA(info.hbmColor, sizeof bmColour, &bmColour);
        strImage = Header(static_cast<UINT>(bmColour.bmWidth), static_cast<UINT>(bmColour.bmHeight),
                          bmColour.bmPlanes, bmColour.bmBitsPixel) +
                   BitmapBits(info.hbmMask, bmMask) + BitmapBits(info.hbmColor, bmColour);
        ::DeleteObject(info.hbmColor);
    } else {
        strImage = Header(static_cast<UINT>(bmMask.bmWidth), static_cast<UINT>(bmMask.bmHeight / 2),
                          1, 1) +
                   BitmapBits(info.hbmMask, bmMask);
    }
    ::DeleteObject(info.hbmMask);
    return strImage;
}

#pragma once

#include <cstdint>

// A 32-bit pixel holds four bytes in memory order blue, green, red and one
// that nothing uses. Read as a little-endian integer that is 0xXXRRGGBB.

namespace vemlo {

using TPixel = uint32_t;

constexpr TPixel PixelFromRGB(uint8_t r, uint8_t g, uint8_t b) {
  return TPixel(b) | (TPixel(g) << 8) | (TPixel(r) << 16);
}
constexpr uint8_t PixelBlue(TPixel p) {
  return uint8_t(p);
}
constexpr uint8_t PixelGreen(TPixel p) {
  return uint8_t(p >> 8);
}
constexpr uint8_t PixelRed(TPixel p) {
  return uint8_t(p >> 16);
}

// A colour as the desktop framework writes it: 0x00BBGGRR.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TPixel ColorToPixel(TColor c) {
  return PixelFromRGB(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
}

}  // namespace vemlo

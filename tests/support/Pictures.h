#pragma once

// Small synthetic pictures for pixel-exact tests. A coordinate picture's
// pixel says where it came from: x in bits 0 to 11, y in bits 12 to 23 and a
// picture tag in the top byte, so a frame tells exactly which source pixel
// landed where.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "raster/Bitmap.h"

namespace vemlo::test {

constexpr TPixel Coded(int x, int y, int tag) {
  return TPixel(x & 0xFFF) | (TPixel(y & 0xFFF) << 12) | (TPixel(tag & 0xFF) << 24);
}
constexpr int CodedX(TPixel p) {
  return int(p & 0xFFF);
}
constexpr int CodedY(TPixel p) {
  return int((p >> 12) & 0xFFF);
}
constexpr int CodedTag(TPixel p) {
  return int(p >> 24);
}

inline TBitmap CoordinatePicture(int width, int height, int tag) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.At(x, y) = Coded(x, y, tag);
  return b;
}

inline TBitmap FilledPicture(int width, int height, TPixel value) {
  TBitmap b(width, height);
  std::fill(b.Pixels(), b.Pixels() + size_t(width) * size_t(height), value);
  return b;
}

inline TBitmap RandomPicture(int width, int height, uint32_t seed) {
  std::mt19937 rng(seed);
  TBitmap b(width, height);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) b.Pixels()[i] = rng();
  return b;
}

inline std::string DescribePixel(TPixel p) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%08X (tag %d, x %d, y %d)", p, CodedTag(p), CodedX(p),
                CodedY(p));
  return text;
}

// True when both bitmaps have the same size and the same pixels.
bool SamePixels(const TBitmap& a, const TBitmap& b);

// Compares two bitmaps and names the first pixel that differs. When they
// differ, the actual and the expected picture are written as PNG files, with
// a third one that marks the differing pixels in red over the expected
// picture darkened (PNG keeps only blue, green and red, so a difference in
// the fourth byte, such as a coordinate picture's tag, shows only there);
// the message names all three. They go to the folder VEMLO_TEST_OUTPUT_DIR
// names, or else the current folder (CTest runs each test program in its own
// build folder), as <suite>.<test>-<n>-actual.png and so on, n counting the
// failed comparisons of the program.
::testing::AssertionResult SameBitmap(const TBitmap& actual, const TBitmap& expected);

}  // namespace vemlo::test

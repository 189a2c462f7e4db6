#pragma once

// Frames of one style drawn on coordinate pictures: the old picture tagged
// OldTag, the new one NewTag.

#include <gtest/gtest.h>

#include <cstdint>

#include "effects/EffectTable.h"
#include "effects/Random.h"
#include "tests/support/Pictures.h"

namespace vemlo::test {

constexpr int OldTag = 1, NewTag = 2;

inline TBitmap DrawFrame(int style, int w, int h, int step, int progress) {
  const TBitmap image = CoordinatePicture(w, h, NewTag);
  TBitmap display = CoordinatePicture(w, h, OldTag);
  EffectTable[size_t(style)].Proc(display, image, {0, 0, w, h}, step, progress);
  return display;
}

// Every pixel is the old or the new picture's pixel of its own place.
inline ::testing::AssertionResult OnlyOldOrNewInPlace(const TBitmap& frame) {
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const TPixel p = frame.At(x, y);
      if (p != Coded(x, y, OldTag) && p != Coded(x, y, NewTag))
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << DescribePixel(p);
    }
  return ::testing::AssertionSuccess();
}

// How many calls of the shared generator lead from seed from to seed to
// (counting up to a million).
inline int GeneratorCallsBetween(uint32_t from, uint32_t to) {
  const uint32_t saved = RandomSeed;
  RandomSeed = from;
  int calls = 0;
  while (RandomSeed != to && calls < 1'000'000) {
    RandomInt(0);
    ++calls;
  }
  RandomSeed = saved;
  return calls;
}

}  // namespace vemlo::test

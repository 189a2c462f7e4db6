#pragma once

// Frames of one style drawn on coordinate pictures: the old picture tagged
// OldTag, the new one NewTag.

#include <gtest/gtest.h>

#include <cstdint>

#include "effects/EffectTable.h"
#include "effects/Random.h"
#include "raster/Region.h"
#include "tests/support/Pictures.h"

namespace vemlo::test {

constexpr int OldTag = 1, NewTag = 2;

// The view's Step unless a test sets another.
constexpr int DefaultStep = 4;

// The frame of a style on a w x h picture at step and progress: the old
// picture with the style's procedure drawn over it from the new one. A clip
// region left selected in the frame fails the test.
inline TBitmap DrawFrame(int style, int w, int h, int step, int progress) {
  const TBitmap image = CoordinatePicture(w, h, NewTag);
  TBitmap display = CoordinatePicture(w, h, OldTag);
  EffectTable[size_t(style)].Proc(display, image, {0, 0, w, h}, step, progress);
  EXPECT_FALSE(display.Canvas().ClipRegion().has_value())
      << "style " << style << " left a clip region selected";
  return display;
}

// Every pixel is the old or the new picture's pixel of its own place.
inline ::testing::AssertionResult OnlyOldOrNewInPlace(const TBitmap& frame) {
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const TPixel p = frame.At(x, y);
      if (p != Coded(x, y, OldTag) && p != Coded(x, y, NewTag))
        return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") is " << DescribePixel(p);
    }
  return ::testing::AssertionSuccess();
}

// The old picture with the pixels of shown taken from the new one.
inline TBitmap FrameShowing(const TRegion& shown, int w, int h) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.At(x, y) = Coded(x, y, shown.Contains(x, y) ? NewTag : OldTag);
  return b;
}

// The style on tiny and elongated pictures at both ends of Step and at the
// start, middle and end of a run: every pixel keeps the old picture or shows
// the new one at its own place, and no clip region stays selected.
inline ::testing::AssertionResult OldOrNewInPlaceOnOddShapes(int style) {
  const struct { int w, h; } shapes[] = {{1, 1}, {7, 3}, {3, 700}};
  for (const auto& [w, h] : shapes)
    for (int step : {1, 100})
      for (int progress : {1, 50, 99}) {
        const TBitmap frame = DrawFrame(style, w, h, step, progress);
        auto result = frame.Canvas().ClipRegion().has_value()
                          ? ::testing::AssertionFailure() << "a clip region stays selected"
                          : OnlyOldOrNewInPlace(frame);
        if (!result)
          return result << " (" << w << "x" << h << " step " << step << " progress " << progress
                        << ")";
      }
  return ::testing::AssertionSuccess();
}

// Keeps the shared generator's seed as it was before the test.
class SeedKeepingTest : public ::testing::Test {
 protected:
  void SetUp() override { FSaved = RandomSeed; }
  void TearDown() override { RandomSeed = FSaved; }

  // How many generator calls lead from seed `from` to the current seed.
  static int CallsSince(uint32_t from);

 private:
  uint32_t FSaved = 0;
};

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

inline int SeedKeepingTest::CallsSince(uint32_t from) {
  return GeneratorCallsBetween(from, RandomSeed);
}

}  // namespace vemlo::test

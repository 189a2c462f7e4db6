#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/RegionUpdate.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::CoordinatePicture;

const TPixel Untouched = 0xDEADBEEF;

std::vector<TRect> RandomRects(std::mt19937& rng, int w, int h) {
  std::vector<TRect> rects(rng() % 14);
  const bool comb = rng() % 3 == 0;  // thin columns across many rows
  for (TRect& r : rects) {
    const int x = int(rng() % (w + 20)) - 10, y = int(rng() % (h + 20)) - 10;
    r = comb ? TRect{x, -5, x + 1 + int(rng() % 3), h + 5}
             : TRect{x, y, x + 1 + int(rng() % 30), y + 1 + int(rng() % 15)};
  }
  return rects;
}

// Dest starts as the merge through was where the side changes and as a
// marker where it does not; afterwards it must be the merge through now
// where the side changed, and the marker, never written, elsewhere.
TEST(UpdateThroughRegions, WritesExactlyThePixelsWhoseSideChanges) {
  std::mt19937 rng(5);
  for (int round = 0; round < 400; ++round) {
    const int w = 1 + int(rng() % 60), h = 1 + int(rng() % 40);
    const TRegion was = TRegion::FromRects(RandomRects(rng, w, h));
    // Half the rounds move was a little, as consecutive frames do.
    TRegion now = TRegion::FromRects(RandomRects(rng, w, h));
    if (round % 2) now = was | TRegion::FromRects(RandomRects(rng, w, h));
    const TBitmap outside = CoordinatePicture(w, h, 1), inside = CoordinatePicture(w, h, 2);
    TBitmap dest(w, h), expected(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool before = was.Contains(x, y), after = now.Contains(x, y);
        dest.At(x, y) = before == after ? Untouched : (before ? inside : outside).At(x, y);
        expected.At(x, y) = before == after ? Untouched : (after ? inside : outside).At(x, y);
      }
    UpdateThroughRegions(dest, outside, inside, was, now);
    ASSERT_TRUE(test::SameBitmap(dest, expected)) << w << " x " << h << ", round " << round;
  }
}

TEST(UpdateThroughRegions, RefusesOtherSizesAndUpdatingAPicture) {
  TBitmap dest(8, 8), same(8, 8);
  const TBitmap other(8, 9);
  const TRegion was(TRect{0, 0, 4, 4}), now(TRect{0, 0, 6, 6});
  EXPECT_THROW(UpdateThroughRegions(dest, other, same, was, now), ERasterError);
  EXPECT_THROW(UpdateThroughRegions(dest, same, other, was, now), ERasterError);
  EXPECT_THROW(UpdateThroughRegions(dest, dest, same, was, now), ERasterError);
  EXPECT_THROW(UpdateThroughRegions(same, dest, same, was, now), ERasterError);
}

}  // namespace
}  // namespace vemlo

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "raster/RectsMerge.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::CoordinatePicture;

const TPixel Untouched = 0xDEADBEEF;

// Pixel by pixel, without regions: inside when any rectangle holds it.
bool InUnion(const std::vector<TRect>& rects, int x, int y) {
  for (const TRect& r : rects)
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
  return false;
}

TBitmap MergedPixelByPixel(const TBitmap& outside, const TBitmap& inside,
                           const std::vector<TRect>& rects) {
  TBitmap merged(outside.Width(), outside.Height());
  for (int y = 0; y < merged.Height(); ++y)
    for (int x = 0; x < merged.Width(); ++x)
      merged.At(x, y) = (InUnion(rects, x, y) ? inside : outside).At(x, y);
  return merged;
}

// Scattered rectangles; combs of thin columns or rows that overlap their
// neighbours, as shreds do; some reaching past the edges, some given the
// wrong way round, which cover nothing.
std::vector<TRect> RandomRects(std::mt19937& rng, int w, int h) {
  std::vector<TRect> rects;
  const int kind = int(rng() % 5);
  const int count = int(rng() % (kind == 0 ? 12 : 40));
  for (int i = 0; i < count; ++i) {
    const int x = int(rng() % (w + 20)) - 10, y = int(rng() % (h + 20)) - 10;
    switch (kind) {
      case 0:
        rects.push_back({x, y, x + 1 + int(rng() % 80), y + 1 + int(rng() % 20)});
        break;
      case 1:  // columns 5 apart, up to 9 wide, from a ragged edge
        rects.push_back({5 * i, y, 5 * i + 5 + int(rng() % 5), h + 3});
        break;
      case 2:  // rows 5 apart, from a ragged edge to the right
        rects.push_back({x, 5 * i, w, 5 * i + 5 + int(rng() % 5)});
        break;
      case 3:  // and from the left to a ragged edge
        rects.push_back({-2, 5 * i, x + 40, 5 * i + 5 + int(rng() % 5)});
        break;
      default:
        rects.push_back({x + 5, y, x, y + 1 + int(rng() % 9)});  // wrong way round
        rects.push_back({x, y, x + 1 + int(rng() % 40), y + 1 + int(rng() % 9)});
        break;
    }
  }
  return rects;
}

TEST(MergeThroughRects, EqualsThePixelsOfTheUnion) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    const int w = 1 + int(rng() % 150), h = 1 + int(rng() % 50);
    const std::vector<TRect> rects = RandomRects(rng, w, h);
    const TBitmap outside = CoordinatePicture(w, h, 1), inside = CoordinatePicture(w, h, 2);
    TBitmap dest(w, h);
    MergeThroughRects(dest, outside, inside, rects);
    ASSERT_TRUE(test::SameBitmap(dest, MergedPixelByPixel(outside, inside, rects)))
        << w << " x " << h << ", round " << round;
    // Merged in place into the outside picture.
    TBitmap inPlace = outside;
    MergeThroughRects(inPlace, inPlace, inside, rects);
    ASSERT_TRUE(test::SameBitmap(inPlace, dest)) << "in place, round " << round;
  }
}

// Dest starts as the merge through was, with a marker on the rows where the
// two unions agree; afterwards it must be the merge through now, those rows
// never written.
TEST(UpdateThroughRects, TurnsTheMergeThroughOneUnionIntoTheOtherRowsAlikeUntouched) {
  std::mt19937 rng(12);
  for (int round = 0; round < 300; ++round) {
    const int w = 1 + int(rng() % 150), h = 1 + int(rng() % 50);
    const std::vector<TRect> was = RandomRects(rng, w, h);
    std::vector<TRect> now = RandomRects(rng, w, h);
    // Half the rounds keep was and add a little, as consecutive frames do.
    if (round % 2) {
      std::vector<TRect> more = now;
      now = was;
      now.insert(now.end(), more.begin(), more.begin() + std::min<size_t>(more.size(), 3));
    }
    const TBitmap outside = CoordinatePicture(w, h, 1), inside = CoordinatePicture(w, h, 2);
    TBitmap dest = MergedPixelByPixel(outside, inside, was);
    TBitmap expected = MergedPixelByPixel(outside, inside, now);
    for (int y = 0; y < h; ++y) {
      bool alike = true;
      for (int x = 0; x < w && alike; ++x) alike = InUnion(was, x, y) == InUnion(now, x, y);
      if (alike)
        for (int x = 0; x < w; ++x) dest.At(x, y) = expected.At(x, y) = Untouched;
    }
    UpdateThroughRects(dest, outside, inside, was, now);
    ASSERT_TRUE(test::SameBitmap(dest, expected)) << w << " x " << h << ", round " << round;
  }
}

TEST(RectsMerge, RefusesOtherSizesAndUpdatingAPicture) {
  TBitmap dest(8, 8), same(8, 8);
  const TBitmap other(9, 8);
  const std::vector<TRect> was{{0, 0, 4, 4}}, now{{0, 0, 6, 6}};
  EXPECT_THROW(MergeThroughRects(dest, other, same, now), ERasterError);
  EXPECT_THROW(MergeThroughRects(dest, same, other, now), ERasterError);
  EXPECT_THROW(UpdateThroughRects(dest, other, same, was, now), ERasterError);
  EXPECT_THROW(UpdateThroughRects(dest, dest, same, was, now), ERasterError);
  EXPECT_THROW(UpdateThroughRects(same, dest, same, was, now), ERasterError);
}

}  // namespace
}  // namespace vemlo

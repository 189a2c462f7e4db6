// Speckles and random squares: the speckle zone, the scatter's draws in
// order and number, and frames checked on coordinate pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/ProgressExtents.h"
#include "effects/Random.h"
#include "effects/Scatter.h"
#include "tests/support/EffectFrames.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

class SpecklesTest : public test::SeedKeepingTest {};

using test::DefaultStep;
using test::DrawFrame;
using test::FrameShowing;

bool IsNew(const TBitmap& frame, int x, int y) {
  return test::CodedTag(frame.At(x, y)) == 2;
}

TEST(SpeckleZone, WidthCellSizeCountAndNearLimit) {
  struct TCase {
    int side, extent;
    TSpeckleZone zone;
  };
  const TCase cases[] = {
      {1024, 0, {102, 5, 20, 15}}, {640, 320, {64, 3, 21, 16}},
      {100, 99, {10, 2, 5, 3}},  // cell size at its minimum
      {200, 100, {20, 2, 10, 7}},  {19, 5, {1, 2, 0, 0}},
      {50, 50, {0, 2, 0, 0}},  // the strip has reached the far edge
  };
  for (const auto& [side, extent, z] : cases) {
    const TSpeckleZone got = SpeckleZone(side, extent);
    EXPECT_EQ(got.ZoneWidth, z.ZoneWidth) << side << " " << extent;
    EXPECT_EQ(got.CellSize, z.CellSize) << side << " " << extent;
    EXPECT_EQ(got.CellCount, z.CellCount) << side << " " << extent;
    EXPECT_EQ(got.NearLimit, z.NearLimit) << side << " " << extent;
  }
}

TEST_F(SpecklesTest, StripAndScatterAtHalfWay) {
  // At progress 50 on 200 x 100 (or 100 x 200): strip 100 deep, zone 20 wide
  // in cells of 2; cells 1 and 2 are always taken, none lies beyond cell 10.
  struct TCase {
    int style, w, h;
    TRect strip, alwaysTaken, reach;
  };
  const TCase cases[] = {
      {123, 200, 100, {100, 0, 200, 100}, {96, 0, 100, 100}, {80, 0, 200, 100}},
      {124, 200, 100, {0, 0, 100, 100}, {100, 0, 104, 100}, {0, 0, 120, 100}},
      {125, 100, 200, {0, 100, 100, 200}, {0, 96, 100, 100}, {0, 80, 100, 200}},
      {126, 100, 200, {0, 0, 100, 100}, {0, 100, 100, 104}, {0, 0, 100, 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    const uint32_t start = 31337u;
    RandomSeed = start;
    const TBitmap frame = DrawFrame(c.style, c.w, c.h, DefaultStep, 50);
    EXPECT_EQ(CallsSince(start), 1000);  // 100 bands one pixel apart, 10 draws each
    const TRegion sure = TRegion(c.strip) | TRegion(c.alwaysTaken);
    const TRegion scatter = TRegion(c.reach) - sure;  // cells 3 to 10
    long long scattered = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const bool inReach = TRegion(c.reach).Contains(x, y);
        ASSERT_TRUE(!sure.Contains(x, y) || IsNew(frame, x, y)) << "missing " << x << "," << y;
        ASSERT_TRUE(inReach || !IsNew(frame, x, y)) << "beyond the zone " << x << "," << y;
        if (inReach && !sure.Contains(x, y) && IsNew(frame, x, y)) ++scattered;
      }
    EXPECT_GT(scattered, 0);
    EXPECT_LT(scattered, scatter.Area());
  }
}

// The speckle region piece by piece, straight from its definition with rows
// and columns written out: the oracle for the builder, which joins pieces.
TRegion SpecklesPieceByPiece(int X, int Y, int W, int H, int horizontalMode, int verticalMode) {
  std::vector<TRect> rects;
  const auto taken = [](int i, int nearLimit) {
    const int r = RandomInt(i);
    return i <= nearLimit ? r <= 1 : r == 0;
  };
  if (horizontalMode != 0) {
    const TSpeckleZone z = SpeckleZone(W, X);
    const int f = z.CellSize;
    for (int y = 0; y < H; y += f / 2) {
      rects.push_back(horizontalMode == 1 ? TRect{W - X, y, W, y + f} : TRect{0, y, X, y + f});
      for (int i = z.CellCount; i >= 1; --i)
        if (taken(i, z.NearLimit))
          rects.push_back(horizontalMode == 1 ? TRect{W - X - i * f, y, W - X - (i - 1) * f, y + f}
                                              : TRect{X + (i - 1) * f, y, X + i * f, y + f});
    }
  }
  if (verticalMode != 0) {
    const TSpeckleZone z = SpeckleZone(H, Y);
    const int f = z.CellSize;
    for (int x = 0; x < W; x += f / 2) {
      rects.push_back(verticalMode == 1 ? TRect{x, H - Y, x + f, H} : TRect{x, 0, x + f, Y});
      for (int i = z.CellCount; i >= 1; --i)
        if (taken(i, z.NearLimit))
          rects.push_back(verticalMode == 1 ? TRect{x, H - Y - i * f, x + f, H - Y - (i - 1) * f}
                                            : TRect{x, Y + (i - 1) * f, x + f, Y + i * f});
    }
  }
  return TRegion::FromRects(rects);
}

TEST_F(SpecklesTest, RegionMatchesTheScatterDrawnPieceByPiece) {
  struct TModes {
    int horizontal, vertical;
  };
  const TModes modes[] = {{1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 1}, {7, 0}};
  const TRect pictures[] = {{0, 0, 300, 200}, {0, 0, 200, 300}, {0, 0, 100, 1}, {0, 0, 9, 90}};
  for (const TRect& picture : pictures)
    for (const auto& [horizontal, vertical] : modes)
      for (int progress : {1, 30, 77, 99}) {
        const int W = picture.Right, H = picture.Bottom;
        const int X = W * progress / 100, Y = H * progress / 100;
        const uint32_t seed = uint32_t(progress * 7919 + W);
        RandomSeed = seed;
        const TRegion expected = SpecklesPieceByPiece(X, Y, W, H, horizontal, vertical);
        const uint32_t seedAfter = RandomSeed;
        RandomSeed = seed;
        const TRegion region = CreateSpeckleRegion(X, Y, W, H, THorizontalSpeckles(horizontal),
                                                   TVerticalSpeckles(vertical));
        ASSERT_EQ(region, expected) << W << "x" << H << " modes " << horizontal << "/" << vertical
                                    << " progress " << progress;
        ASSERT_EQ(RandomSeed, seedAfter);
      }
}

TEST_F(SpecklesTest, GeneratorCallsPerFrame) {
  struct TCase {
    int style, w, h, progress, calls;
  };
  const TCase cases[] = {
      {123, 1024, 768, 50, 384 * 20},   // cells of 5 in bands 2 apart
      {126, 1024, 768, 50, 1024 * 25},  // the height gives cells of 3 in bands 1 apart
      {124, 200, 100, 99, 100 * 10},
      {125, 3, 2, 50, 0},  // a zone narrower than a cell
  };
  for (const auto& c : cases) {
    RandomSeed = 8u;
    DrawFrame(c.style, c.w, c.h, DefaultStep, c.progress);
    EXPECT_EQ(CallsSince(8u), c.calls) << "style " << c.style;
  }
}

TEST_F(SpecklesTest, AStripAtTheFarEdgeIsWholeAndDrawsNothing) {
  using H = THorizontalSpeckles;
  using V = TVerticalSpeckles;
  struct TCase {
    int X, Y;
    H horizontalMode;
    V verticalMode;
    TRect whole;  // bands of 2 starting 1 apart reach one pixel past the side
  };
  for (const auto& c : {TCase{50, 0, H::FromRight, V::None, {0, 0, 50, 21}},
                        TCase{50, 0, H::FromLeft, V::None, {0, 0, 50, 21}},
                        TCase{0, 20, H::None, V::FromBottom, {0, 0, 51, 20}},
                        TCase{0, 20, H::None, V::FromTop, {0, 0, 51, 20}}}) {
    RandomSeed = 3u;
    EXPECT_EQ(CreateSpeckleRegion(c.X, c.Y, 50, 20, c.horizontalMode, c.verticalMode),
              TRegion(c.whole));
    EXPECT_EQ(RandomSeed, 3u);
  }
}

// Every speckle style draws the strip and scatter of its own direction,
// from the same draws.
TEST_F(SpecklesTest, EachStyleDrawsTheSpecklesOfItsDirection) {
  using H = THorizontalSpeckles;
  using V = TVerticalSpeckles;
  struct TStyleCase {
    int style;
    H horizontal;
    V vertical;
  };
  const TStyleCase cases[] = {{123, H::FromRight, V::None},
                              {124, H::FromLeft, V::None},
                              {125, H::None, V::FromBottom},
                              {126, H::None, V::FromTop}};
  const int w = 300, h = 200;
  for (const auto& c : cases)
    for (int progress : {20, 70}) {
      SCOPED_TRACE(testing::Message() << "style " << c.style << ", progress " << progress);
      const TProgressExtents e = ProgressExtents({0, 0, w, h}, DefaultStep, progress);
      RandomSeed = 21u;
      const TRegion speckles = CreateSpeckleRegion(e.X, e.Y, w, h, c.horizontal, c.vertical);
      RandomSeed = 21u;
      EXPECT_TRUE(test::SameBitmap(DrawFrame(c.style, w, h, DefaultStep, progress),
                                   FrameShowing(speckles, w, h)));
    }
}

TEST_F(SpecklesTest, SameProgressGivesADifferentScatter) {
  RandomSeed = 0;
  const TBitmap first = DrawFrame(123, 200, 100, DefaultStep, 50);
  EXPECT_FALSE(test::SamePixels(DrawFrame(123, 200, 100, DefaultStep, 50), first));
  RandomSeed = 0;
  EXPECT_TRUE(test::SameBitmap(DrawFrame(123, 200, 100, DefaultStep, 50), first));
}

// The squares of style 127 on a w x h picture with grid step G: the numbers
// drawn from seed w * h, outer loop over x.
TRegion SquaresBelow(int w, int h, int G, int progress, std::vector<int>* numbers = nullptr) {
  RandomSeed = uint32_t(w * h);
  std::vector<TRect> squares;
  for (int x = 0; x < w; x += G)
    for (int y = 0; y < h; y += G) {
      const int r = RandomInt(100);
      if (numbers) numbers->push_back(r);
      if (r < progress) squares.push_back({x - G, y - G, x + G, y + G});
    }
  return TRegion::FromRects(squares);
}

TEST_F(SpecklesTest, RandomSquaresRestartTheirSequenceOnEveryFrame) {
  const int w = 40, h = 24;  // S = 2, G = 1
  std::vector<int> numbers;
  const TRegion atHalf = SquaresBelow(w, h, 1, 50, &numbers);
  ASSERT_EQ(numbers.size(), 960u);
  EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 6),
            (std::vector<int>{12, 51, 73, 72, 5, 82}));
  EXPECT_EQ(std::count_if(numbers.begin(), numbers.end(), [](int r) { return r < 50; }), 478);

  RandomSeed = 0xDEADBEEFu;  // whatever came before does not matter
  const TBitmap half = DrawFrame(127, w, h, DefaultStep, 50);
  EXPECT_TRUE(test::SameBitmap(half, FrameShowing(atHalf, w, h)));
  EXPECT_EQ(CallsSince(960u), 960);
  // Column -1 lies only in the squares of the points (0, y): present for
  // (0, 0) and (0, 4), whose numbers are 12 and 5, absent for (0, 1) and (0, 2).
  EXPECT_TRUE(atHalf.Contains(-1, -1));
  EXPECT_TRUE(atHalf.Contains(-1, 4));
  EXPECT_FALSE(atHalf.Contains(-1, 1));

  RandomSeed = 1u;
  EXPECT_TRUE(
      test::SameBitmap(DrawFrame(127, w, h, DefaultStep, 50), half));  // same progress, same frame
  const TBitmap later = DrawFrame(127, w, h, DefaultStep, 60);
  EXPECT_TRUE(test::SameBitmap(later, FrameShowing(SquaresBelow(w, h, 1, 60), w, h)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_TRUE(!IsNew(half, x, y) || IsNew(later, x, y)) << x << "," << y;
}

TEST_F(SpecklesTest, RandomSquaresWithoutAStepTakeAGridOfOne) {
  // 11 x 5 at step 4: S = 0. The grid advances by 1: 55 points, 55 draws.
  const TBitmap frame = DrawFrame(127, 11, 5, DefaultStep, 90);
  EXPECT_EQ(CallsSince(55u), 55);
  EXPECT_TRUE(test::SameBitmap(frame, FrameShowing(SquaresBelow(11, 5, 1, 90), 11, 5)));
}

TEST_F(SpecklesTest, RandomSquaresOnALargerGrid) {
  // 774 x 600 at step 4: S = 34, squares 34 wide on a grid of 17.
  const TBitmap frame = DrawFrame(127, 774, 600, DefaultStep, 30);
  EXPECT_EQ(CallsSince(774u * 600u), 46 * 36);
  EXPECT_TRUE(test::SameBitmap(frame, FrameShowing(SquaresBelow(774, 600, 17, 30), 774, 600)));
}

}  // namespace
}  // namespace vemlo

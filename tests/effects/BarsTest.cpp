// Bars and criss-cross reveals: the comb of a frame, its two phases and the
// snap, checked pixel by pixel on coordinate pictures.

#include <gtest/gtest.h>

#include <vector>

#include "effects/Bars.h"
#include "effects/ProgressExtents.h"
#include "tests/support/EffectFrames.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::DrawFrame;
using test::FrameShowing;

// Bands 5 tall every 10 rows from first while below limit, each (left, right).
std::vector<TRect> RowBands(int first, int limit, int left, int right) {
  std::vector<TRect> rects;
  for (int i = first; i < limit; i += 10) rects.push_back({left, i, right, i + 5});
  return rects;
}

// Bands 5 wide every 10 columns from first while below limit, each (top, bottom).
std::vector<TRect> ColumnBands(int first, int limit, int top, int bottom) {
  std::vector<TRect> rects;
  for (int j = first; j < limit; j += 10) rects.push_back({j, top, j + 5, bottom});
  return rects;
}

TRegion Union(std::initializer_list<std::vector<TRect>> parts) {
  std::vector<TRect> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return TRegion::FromRects(all);
}

struct TBarsCase {
  const char* what;
  int style, w, h, step, progress;
  TRegion shown;
};

TEST(BarsStyles, FramesShowExactlyTheirComb) {
  const TBarsCase cases[] = {
      {"second phase: first set whole, second set from x = 20", 60, 40, 20, 4, 75,
       Union({RowBands(0, 20, 0, 40), RowBands(5, 20, 20, 40)})},
      {"first set 60 short of the edge, more than the snap margin", 60, 1000, 500, 4, 47,
       Union({RowBands(0, 505, 60, 1000)})},
      {"first set 40 short, less than the snap margin of 44: whole", 60, 1000, 500, 4, 48,
       Union({RowBands(0, 505, 0, 1000)})},
      {"first set 2 short, exactly the snap margin of 2: not snapped", 60, 40, 20, 4, 48,
       Union({RowBands(0, 20, 2, 40)})},
      {"doubled extent equal to W: first set whole, no second set", 62, 40, 20, 1, 50,
       Union({RowBands(0, 20, 0, 40)})},
      {"the band at 765 of a 766-row picture is built", 60, 1000, 766, 4, 99,
       Union({RowBands(0, 766, 0, 1000), RowBands(5, 771, 20, 1000)})},
      {"second set from the left, kind 5", 63, 40, 20, 4, 75,
       Union({RowBands(0, 20, 0, 40), RowBands(5, 20, 0, 20)})},
      {"kind 3: first set from the right, second from the left, no snap", 64, 40, 20, 100, 25,
       Union({RowBands(0, 20, 30, 40), RowBands(5, 20, 0, 10)})},
      {"columns: second phase from the bottom", 71, 20, 40, 4, 75,
       Union({ColumnBands(0, 20, 0, 40), ColumnBands(5, 20, 20, 40)})},
      {"columns kind 3 with row bars from the right", 94, 40, 20, 4, 50,
       Union({RowBands(0, 20, 20, 40), ColumnBands(0, 40, 10, 20), ColumnBands(5, 40, 0, 10)})},
      {"column bars 8 short of the top, less than S = 9: whole", 96, 40, 20, 20, 60,
       Union({RowBands(5, 20, 0, 24), RowBands(0, 20, 16, 40), ColumnBands(0, 40, 0, 20)})},
      {"the same frame of style 98 takes no snap", 98, 40, 20, 20, 60,
       Union({RowBands(5, 20, 0, 24), RowBands(0, 20, 16, 40), ColumnBands(0, 40, 8, 20),
              ColumnBands(5, 40, 0, 12)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(test::SameBitmap(DrawFrame(c.style, c.w, c.h, c.step, c.progress),
                                 FrameShowing(c.shown, c.w, c.h)));
  }
}

// Every bars style draws the comb of its own kinds: its bars travel the
// frame's extents once when one of its kinds moves both sets at once (3),
// twice otherwise, and snap unless every kind it has is such a one.
// On 200 x 100 at step 20 (S = 44) the progresses reach the snap at speed 2
// (48) and at speed 1 (80), and the second phase (60).
TEST(BarsStyles, EachStyleDrawsTheCombOfItsKinds) {
  using R = TRowBars;
  using C = TColumnBars;
  struct TStyleCase {
    int style;
    TRowBars rows;
    TColumnBars columns;
    int speed;
    bool snaps;
  };
  const TStyleCase cases[] = {
      {60, R::FromRight, C::None, 2, true},
      {61, R::FromLeft, C::None, 2, true},
      {62, R::LeftThenRight, C::None, 2, true},
      {63, R::RightThenLeft, C::None, 2, true},
      {64, R::FromBothSides, C::None, 1, false},
      {71, R::None, C::FromBottom, 2, true},
      {72, R::None, C::FromTop, 2, true},
      {73, R::None, C::TopThenBottom, 2, true},
      {74, R::None, C::BottomThenTop, 2, true},
      {75, R::None, C::FromTopAndBottom, 1, false},
      {86, R::FromRight, C::FromBottom, 2, true},
      {87, R::FromRight, C::FromTop, 2, true},
      {88, R::FromLeft, C::FromBottom, 2, true},
      {89, R::FromLeft, C::FromTop, 2, true},
      {90, R::LeftThenRight, C::TopThenBottom, 2, true},
      {91, R::LeftThenRight, C::BottomThenTop, 2, true},
      {92, R::RightThenLeft, C::TopThenBottom, 2, true},
      {93, R::RightThenLeft, C::BottomThenTop, 2, true},
      {94, R::FromRight, C::FromTopAndBottom, 1, true},
      {95, R::FromLeft, C::FromTopAndBottom, 1, true},
      {96, R::FromBothSides, C::FromBottom, 1, true},
      {97, R::FromBothSides, C::FromTop, 1, true},
      {98, R::FromBothSides, C::FromTopAndBottom, 1, false},
  };
  const int w = 200, h = 100, step = 20;
  for (const auto& c : cases)
    for (int progress : {30, 48, 60, 80}) {
      SCOPED_TRACE(testing::Message() << "style " << c.style << ", progress " << progress);
      const TProgressExtents e = ProgressExtents({0, 0, w, h}, step, progress);
      const TRegion comb = CreateBarsRegion(c.speed * e.X, c.speed * e.Y, w, h, c.snaps ? e.S : 0,
                                            c.rows, c.columns);
      EXPECT_TRUE(
          test::SameBitmap(DrawFrame(c.style, w, h, step, progress), FrameShowing(comb, w, h)));
    }
}

TEST(BarsStyles, CrissCrossBeforeAQuarterShowsOnlyCornerSquares) {
  // Style 99 keeps only where a bar from the right or bottom crosses one from
  // the left or top: squares of at most 5 x 5 (less where a bar's moving end
  // cuts them), top right and bottom left, and no bar of any length.
  const int w = 774, h = 600;
  for (int progress = 1; progress < 25; ++progress) {
    SCOPED_TRACE(progress);
    const TBitmap frame = DrawFrame(99, w, h, 4, progress);
    std::vector<TRect> shown;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (test::CodedTag(frame.At(x, y)) == 2) shown.push_back({x, y, x + 1, y + 1});
    const TRegion region = TRegion::FromRects(shown);
    EXPECT_FALSE(region.IsEmpty());
    region.ForEachRect([&](const TRect& r) {
      EXPECT_LE(r.Width(), 5) << r.Left << "," << r.Top;
      EXPECT_LE(r.Height(), 5) << r.Left << "," << r.Top;
      const bool topRight = r.Left >= w / 2 && r.Bottom <= h / 2;
      const bool bottomLeft = r.Right <= w / 2 && r.Top >= h / 2;
      EXPECT_TRUE(topRight || bottomLeft) << r.Left << "," << r.Top;
    });
  }
}

TEST(BarsStyles, CrissCrossIsTheIntersectionOfTheTwoCombs) {
  const int w = 60, h = 40;
  const int X = 42, Y = 28, S = 1;  // the frame values of 60 x 40 at progress 70, step 1
  const TRegion fromRightAndBottom =
      CreateBarsRegion(2 * X, 2 * Y, w, h, S, TRowBars::FromRight, TColumnBars::FromBottom);
  const TRegion fromLeftAndTop =
      CreateBarsRegion(2 * X, 2 * Y, w, h, S, TRowBars::FromLeft, TColumnBars::FromTop);
  const TRegion both = fromRightAndBottom & fromLeftAndTop;
  EXPECT_TRUE(test::SameBitmap(DrawFrame(99, w, h, 1, 70), FrameShowing(both, w, h)));
  // (37, 17) lies on a second-set row bar from the right, 24 long, and on
  // no bar from the left or top: shown by one comb only, so not drawn.
  EXPECT_TRUE(fromRightAndBottom.Contains(37, 17));
  EXPECT_FALSE(both.Contains(37, 17));
  EXPECT_TRUE(both.Contains(2, 2));  // whole first-set bars cross there
}

TEST(CreateBarsRegion, AnExtentEqualToTheSideIsStillTheFirstPhase) {
  // Only kind 3 tells the phases apart there: in the first phase both of its
  // sets are whole, in the second only the first set would be.
  const TRegion whole =
      CreateBarsRegion(40, 20, 40, 20, 0, TRowBars::FromBothSides, TColumnBars::FromTopAndBottom);
  EXPECT_EQ(whole & TRegion({0, 0, 40, 20}), TRegion({0, 0, 40, 20}));
  EXPECT_TRUE(CreateBarsRegion(40, 0, 40, 20, 0, TRowBars::FromBothSides, TColumnBars::None)
                  .Contains(0, 5));
}

TEST(CreateBarsRegion, KindsOutsideOneToFiveBuildNothing) {
  EXPECT_TRUE(CreateBarsRegion(60, 60, 40, 20, 2, TRowBars::None, TColumnBars{7}).IsEmpty());
  EXPECT_TRUE(CreateBarsRegion(10, 10, 40, 20, 0, TRowBars{-1}, TColumnBars{6}).IsEmpty());
}

TEST(CreateBarsRegion, ZeroExtentsCoverNothing) {
  for (int kind = 1; kind <= 5; ++kind)
    EXPECT_TRUE(CreateBarsRegion(0, 0, 40, 20, 0, TRowBars{kind}, TColumnBars{kind}).IsEmpty())
        << kind;
}

}  // namespace
}  // namespace vemlo

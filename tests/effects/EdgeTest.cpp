// The edge styles 1 to 34 and their mirrored copy, on coordinate pictures:
// the old picture has tag 1 and the new one tag 2, so every pixel of a frame
// says which picture and which source pixel it shows.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "effects/Edge.h"
#include "effects/EffectTable.h"
#include "tests/support/EffectFrames.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::Coded;
using test::CoordinatePicture;
using test::DescribePixel;

using test::DrawFrame;
using test::NewTag;
using test::OldTag;

// What one pixel of a frame must show.
struct TFact {
  int x, y;
  TPixel expected;
};
TFact Old(int x, int y) {
  return {x, y, Coded(x, y, OldTag)};
}
TFact New(int x, int y, int sx, int sy) {
  return {x, y, Coded(sx, sy, NewTag)};
}
TFact NewColumn(int x, int y, int sx) {
  return New(x, y, sx, y);
}
TFact NewRow(int x, int y, int sy) {
  return New(x, y, x, sy);
}

// The old picture with the given areas of the new one in place.
TBitmap OldWithNewIn(int width, int height, std::initializer_list<TRect> areas) {
  TBitmap frame = CoordinatePicture(width, height, OldTag);
  for (const TRect& a : areas)
    for (int y = a.Top; y < a.Bottom; ++y)
      for (int x = a.Left; x < a.Right; ++x) frame.At(x, y) = Coded(x, y, NewTag);
  return frame;
}

struct TRun {
  int style, width, height, step, progress;
};

struct TFrameCase {
  TRun run;
  std::vector<TFact> facts;
};

void CheckFacts(const TFrameCase& c) {
  const auto& [style, width, height, step, progress] = c.run;
  const TBitmap frame = DrawFrame(style, width, height, step, progress);
  for (const TFact& f : c.facts)
    EXPECT_EQ(frame.At(f.x, f.y), f.expected)
        << "style " << style << " on " << width << "x" << height << " at " << progress
        << ": pixel (" << f.x << ", " << f.y << ") is " << DescribePixel(frame.At(f.x, f.y))
        << ", expected " << DescribePixel(f.expected);
}

// Every horizontal style on 100 x 10 at progress 30: X = 30, S = 4, L = 25.
TEST(EdgeStyles, HorizontalStylesCopyTheirRectangles) {
  const TFrameCase cases[] = {
      // 30 columns take the whole picture: column i shows (2i + 1) * 100 / 60.
      {{1, 100, 10, 4, 30}, {Old(69, 0), NewColumn(70, 0, 1), NewColumn(99, 9, 98)}},
      {{2, 100, 10, 4, 30}, {NewColumn(0, 0, 1), NewColumn(29, 9, 98), Old(30, 0)}},
      {{3, 100, 10, 4, 30}, {Old(69, 0), NewColumn(70, 0, 0), NewColumn(99, 9, 29)}},
      {{4, 100, 10, 4, 30}, {NewColumn(0, 0, 70), NewColumn(29, 9, 99), Old(30, 0)}},
      {{5, 100, 10, 4, 30}, {NewColumn(0, 0, 0), NewColumn(29, 9, 29), Old(30, 0)}},
      {{6, 100, 10, 4, 30}, {Old(69, 0), NewColumn(70, 0, 70), NewColumn(99, 9, 99)}},
      // 30 columns stretched over 170 from the left edge.
      {{7, 100, 10, 4, 30}, {NewColumn(0, 0, 0), NewColumn(50, 4, 8), NewColumn(99, 9, 17)}},
      // ... from column -70 to the right edge.
      {{8, 100, 10, 4, 30}, {NewColumn(0, 0, 82), NewColumn(99, 9, 99)}},
      // The middle 30 columns (35 to 64) over 240, centred.
      {{9, 100, 10, 4, 30}, {NewColumn(0, 0, 43), NewColumn(50, 4, 50), NewColumn(99, 9, 56)}},
      {{10, 100, 10, 4, 30}, {Old(34, 0), NewColumn(35, 0, 1), NewColumn(64, 9, 98), Old(65, 9)}},
      {{11, 100, 10, 4, 30}, {Old(34, 0), NewColumn(35, 0, 35), NewColumn(64, 9, 64), Old(65, 9)}},
      // Strips of 16 columns at each side.
      {{12, 100, 10, 4, 30},
       {NewColumn(0, 0, 0), NewColumn(15, 0, 15), Old(16, 0), Old(83, 9), NewColumn(84, 9, 84)}},
      // Columns 0 to 50 into the left strip, 50 to 99 into the right one.
      {{13, 100, 10, 4, 30},
       {NewColumn(0, 0, 1), NewColumn(15, 0, 49), Old(16, 0), Old(83, 9), NewColumn(84, 9, 51),
        NewColumn(99, 9, 98)}},
      // Roll of 10: columns 40 to 49 mirrored over 30 to 41.
      {{14, 100, 10, 4, 30},
       {NewColumn(29, 0, 29), NewColumn(30, 0, 49), NewColumn(41, 9, 40), Old(42, 9)}},
      // Roll of 10: columns 50 to 59 mirrored over 60 to 71, then 70 to 99 in place.
      {{15, 100, 10, 4, 30},
       {Old(59, 0), NewColumn(60, 0, 59), NewColumn(69, 0, 52), NewColumn(70, 9, 70),
        NewColumn(71, 9, 71)}},
      // Columns 30 to 54 smeared over 30 to 99.
      {{16, 100, 10, 4, 30}, {NewColumn(29, 0, 29), NewColumn(30, 0, 30), NewColumn(99, 9, 54)}},
      // Columns 45 to 69 smeared over 0 to 69.
      {{17, 100, 10, 4, 30}, {NewColumn(0, 0, 45), NewColumn(69, 9, 69), NewColumn(70, 9, 70)}},
  };
  for (const TFrameCase& c : cases) CheckFacts(c);
}

TEST(EdgeStyles, EdgeCasesOfTheRun) {
  const TFrameCase cases[] = {
      // Progress 1 on 640 x 480, X = 6: the whole picture in the 6 rightmost
      // columns ...
      {{1, 640, 480, 4, 1}, {Old(633, 0), NewColumn(634, 0, 53), NewColumn(639, 479, 586)}},
      // ... and the 6 leftmost columns over 1274 columns, of which 640 show.
      {{7, 640, 480, 4, 1},
       {NewColumn(0, 0, 0), NewColumn(211, 5, 0), NewColumn(212, 5, 1), NewColumn(636, 479, 2),
        NewColumn(637, 0, 3), NewColumn(639, 479, 3)}},
      // A portrait picture through a horizontal style: the height leads
      // (Y = 320) and X = 240 follows from it.
      {{1, 480, 640, 4, 50}, {Old(239, 0), NewColumn(240, 0, 1), NewColumn(479, 639, 479)}},
      {{14, 480, 640, 4, 50},
       {NewColumn(239, 639, 239), NewColumn(240, 0, 335), NewColumn(289, 0, 288), Old(290, 0)}},
      // On 1000 x 10 at step 4, S = 44 and L = 22: at X = 500 columns 500 to
      // 521 are smeared over 500 to 999.
      {{16, 1000, 10, 4, 50},
       {NewColumn(499, 0, 499), NewColumn(500, 0, 500), NewColumn(522, 0, 500),
        NewColumn(999, 9, 521)}},
      // On 1000 x 750 the strip is 750 div 44 = 17 rows: at Y = 375 rows 375
      // to 391 are smeared over 375 to 749.
      {{33, 1000, 750, 4, 50},
       {NewRow(0, 374, 374), NewRow(999, 375, 375), NewRow(500, 749, 391), NewRow(0, 749, 391)}},
      {{34, 1000, 750, 4, 50}, {NewRow(0, 375, 375), NewRow(999, 374, 374), NewRow(500, 0, 358)}},
  };
  for (const TFrameCase& c : cases) CheckFacts(c);
}

// Under 50 columns, progress 1 gives X = 0: the growing styles draw nothing
// yet and the two strips of style 12 are one column each.
TEST(EdgeStyles, NarrowPictureAtTheFirstFrame) {
  for (int style : {2, 3, 5, 11})
    EXPECT_TRUE(test::SameBitmap(DrawFrame(style, 40, 24, 4, 1), OldWithNewIn(40, 24, {})))
        << "style " << style;
  EXPECT_TRUE(test::SameBitmap(DrawFrame(12, 40, 24, 4, 1),
                               OldWithNewIn(40, 24, {{0, 0, 1, 24}, {39, 0, 40, 24}})));
}

TEST(EdgeStyles, RevealsUncoverInPlace) {
  // 45 x 250 at progress 1: Y = 3 (2.5 rounds up), so X = 1 although 1% of
  // the width alone would round to 0.
  EXPECT_TRUE(
      test::SameBitmap(DrawFrame(5, 45, 250, 4, 1), OldWithNewIn(45, 250, {{0, 0, 1, 250}})));
  // Near the end the two strips of style 12 overlap in the middle: X = 100
  // of 101 gives columns 0 to 50 and 50 to 100.
  EXPECT_TRUE(
      test::SameBitmap(DrawFrame(12, 101, 10, 4, 99), OldWithNewIn(101, 10, {{0, 0, 101, 10}})));
  EXPECT_TRUE(
      test::SameBitmap(DrawFrame(11, 100, 10, 4, 30), OldWithNewIn(100, 10, {{35, 0, 65, 10}})));
  // At X = 990 of 1000 the smeared strip is the 10 columns left, in place.
  EXPECT_TRUE(
      test::SameBitmap(DrawFrame(16, 1000, 10, 4, 99), OldWithNewIn(1000, 10, {{0, 0, 1000, 10}})));
}

// Style 14 on a picture 100 columns wide: the roll is half the unrolled part
// below 20 columns, half of what is left in the last 20, 10 columns between.
// The roll of d columns from X shows columns X + d to X + 2d - 1 mirrored
// over X to X + d + 1, two columns wider than itself.
TEST(EdgeStyles, UnrollWidthsFollowTheRun) {
  struct TRollCase {
    int X, d;  // X is the progress on 100 columns
  };
  const TRollCase cases[] = {{10, 5}, {50, 10}, {80, 10}, {90, 5}};
  for (const auto& [X, d] : cases)
    CheckFacts({{14, 100, 8, 4, X},
                {NewColumn(X - 1, 0, X - 1), NewColumn(X, 0, X + 2 * d - 1),
                 NewColumn(X + d + 1, 7, X + d), Old(X + d + 2, 7)}});
  // d = 5 at X = 10, column by column: source 19 to 15 over columns 10 to 16.
  CheckFacts(
      {{14, 100, 8, 4, 10},
       {NewColumn(10, 3, 19), NewColumn(11, 3, 18), NewColumn(12, 3, 18), NewColumn(13, 3, 17),
        NewColumn(14, 3, 16), NewColumn(15, 3, 16), NewColumn(16, 3, 15)}});
}

// A picture whose longer side times the step is below 45 has S = 0; the
// build-up styles then smear a strip as long as the side, as with S = 1,
// which leaves the new picture in place whatever the progress.
TEST(EdgeStyles, BuildUpWithoutAStepShowsTheNewPicture) {
  struct TShape {
    int width, height;
  };
  for (int style : {16, 17, 33, 34})
    for (const auto& [w, h] : {TShape{44, 10}, TShape{10, 44}, TShape{1, 1}})
      for (int progress : {1, 50, 99}) {
        const TBitmap frame = DrawFrame(style, w, h, 1, progress);
        EXPECT_TRUE(test::SameBitmap(frame, OldWithNewIn(w, h, {{0, 0, w, h}})))
            << "style " << style << " on " << w << "x" << h << " at " << progress;
      }
}

// Pictures without pixels have S = 0 and, at 0 x 0, a Y of -1 from the
// extents; nothing is drawn and nothing fails.
TEST(EdgeStyles, EmptyPicturesDrawNothing) {
  for (int style = 1; style <= 34; ++style)
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 5}})
      EXPECT_NO_THROW(DrawFrame(style, w, h, 4, 50)) << "style " << style;
}

// Style N + 17 is style N with the axes exchanged: on the transposed
// pictures it draws the transposed frame, pixel for pixel.
TEST(EdgeStyles, VerticalStylesAreTheHorizontalOnesTransposed) {
  struct TShape {
    int width, height;
  };
  const TShape shapes[] = {{100, 10}, {30, 70}, {64, 64}, {7, 3}, {1, 1}};
  const auto transposed = [](TPixel p) {
    return Coded(test::CodedY(p), test::CodedX(p), test::CodedTag(p));
  };
  for (int style = 1; style <= 17; ++style)
    for (const auto& [w, h] : shapes)
      for (int step : {1, 4})
        for (int progress : {1, 15, 30, 50, 85, 99}) {
          const TBitmap across = DrawFrame(style, w, h, step, progress);
          const TBitmap down = DrawFrame(style + 17, h, w, step, progress);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              ASSERT_EQ(down.At(y, x), transposed(across.At(x, y)))
                  << "style " << style + 17 << " on " << h << "x" << w << " step " << step << " at "
                  << progress << ": pixel (" << y << ", " << x << ") is "
                  << DescribePixel(down.At(y, x));
        }
}

// MirrorCopyRect on a 10 x 6 display. Each case lists, per display column
// and per display row, the source column and row it shows (-1: the old
// picture stays); the copy is the product of the two.
struct TMirrorCase {
  const char* what;
  TRect dest, source;
  bool horz, vert;
  std::vector<int> columns, rows;
};

TEST(MirrorCopyRect, SpreadsTheSourceOverTwoMorePixelsReversed) {
  const TMirrorCase cases[] = {
      {"left to right",
       {2, 1, 5, 4},
       {6, 2, 9, 5},
       true,
       false,
       {-1, -1, 8, 8, 7, 6, 6, -1, -1, -1},
       {-1, 2, 3, 4, -1, -1}},
      {"top to bottom",
       {1, 1, 4, 3},
       {5, 0, 8, 3},
       false,
       true,
       {-1, 5, 6, 7, -1, -1, -1, -1, -1, -1},
       {-1, 2, 1, 1, 0, -1}},
      {"both ways",
       {0, 0, 2, 2},
       {4, 1, 8, 5},
       true,
       true,
       {7, 6, 5, 4, -1, -1, -1, -1, -1, -1},
       {4, 3, 2, 1, -1, -1}},
      {"neither way",
       {1, 1, 4, 3},
       {0, 0, 6, 2},
       false,
       false,
       {-1, 1, 3, 5, -1, -1, -1, -1, -1, -1},
       {-1, 0, 1, -1, -1, -1}},
      // Only columns 0 and 1 of the source lie inside the picture.
      {"source clipped",
       {5, 0, 8, 6},
       {-3, 0, 2, 6},
       true,
       false,
       {-1, -1, -1, -1, -1, 1, 1, 1, 0, 0},
       {0, 1, 2, 3, 4, 5}},
      {"source outside",
       {2, 1, 5, 4},
       {10, 0, 14, 6},
       true,
       false,
       {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
       {0, 1, 2, 3, 4, 5}},
      // The mirroring rule holds for an empty Dest as well: it still covers
      // its two extra columns.
      {"empty destination",
       {3, 0, 3, 6},
       {0, 0, 4, 6},
       true,
       false,
       {-1, -1, -1, 3, 1, -1, -1, -1, -1, -1},
       {0, 1, 2, 3, 4, 5}},
  };
  for (const TMirrorCase& c : cases) {
    TBitmap display = CoordinatePicture(10, 6, OldTag);
    const TBitmap image = CoordinatePicture(10, 6, NewTag);
    MirrorCopyRect(display.Canvas(), c.dest, image, c.source, c.horz, c.vert);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 10; ++x) {
        const int sx = c.columns[size_t(x)], sy = c.rows[size_t(y)];
        const TPixel expected = sx >= 0 && sy >= 0 ? Coded(sx, sy, NewTag) : Coded(x, y, OldTag);
        EXPECT_EQ(display.At(x, y), expected) << c.what << ": pixel (" << x << ", " << y << ") is "
                                              << DescribePixel(display.At(x, y));
      }
  }
}

}  // namespace
}  // namespace vemlo

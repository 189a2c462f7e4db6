// Corner, centre and quarter styles on coordinate pictures: which frame pixels
// show the new picture, and which new-picture pixel lands where.
//
// Most cases use 100 x 50 at progress 50 (X = 50, Y = 25), where a squeeze
// halves each side: frame pixel i of a halved span shows source pixel 2i + 1,
// the one under its centre.

#include <gtest/gtest.h>

#include <vector>

#include "effects/EffectTable.h"
#include "tests/support/EffectFrames.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::NewTag;
using test::OldTag;

enum class TPlacement { Moved, InPlace };

// A frame pixel and the new-picture pixel it shows.
struct TLanding {
  TPoint Frame, Source;
};

struct TCornerCase {
  int style, width, height, progress;
  std::vector<TRect> newArea;  // the rest of the frame keeps the old picture in place
  TPlacement placement;        // InPlace: every new pixel shows its own position
  std::vector<TLanding> landings;
};

bool InArea(const std::vector<TRect>& area, int x, int y) {
  for (const TRect& r : area)
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
  return false;
}

void CheckFrame(const TCornerCase& c) {
  SCOPED_TRACE(::testing::Message() << "style " << c.style << " on " << c.width << "x" << c.height
                                    << " at " << c.progress);
  const TBitmap display =
      test::DrawFrame(c.style, c.width, c.height, test::DefaultStep, c.progress);

  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const TPixel p = display.At(x, y);
      if (!InArea(c.newArea, x, y)) {
        ASSERT_EQ(p, test::Coded(x, y, OldTag))
            << "(" << x << ", " << y << ") should keep the old picture, is "
            << test::DescribePixel(p);
      } else if (c.placement == TPlacement::InPlace) {
        ASSERT_EQ(p, test::Coded(x, y, NewTag))
            << "(" << x << ", " << y << ") should show the new picture in place, is "
            << test::DescribePixel(p);
      } else {
        ASSERT_EQ(test::CodedTag(p), NewTag)
            << "(" << x << ", " << y << ") should show the new picture, is "
            << test::DescribePixel(p);
      }
    }
  for (const auto& [frame, source] : c.landings)
    EXPECT_EQ(display.At(frame.X, frame.Y), test::Coded(source.X, source.Y, NewTag))
        << "frame (" << frame.X << ", " << frame.Y << ") shows "
        << test::DescribePixel(display.At(frame.X, frame.Y));
}

constexpr auto Moved = TPlacement::Moved;
constexpr auto InPlace = TPlacement::InPlace;

TEST(CornerEffects, CornerStylesAtHalfway) {
  const TCornerCase cases[] = {
      // Expand: the whole picture halved into the 50 x 25 corner.
      {35, 100, 50, 50, {{50, 25, 100, 50}}, Moved, {{{50, 25}, {1, 1}}, {{99, 49}, {99, 49}}}},
      {36, 100, 50, 50, {{50, 0, 100, 25}}, Moved, {{{50, 0}, {1, 1}}, {{99, 24}, {99, 49}}}},
      {37, 100, 50, 50, {{0, 0, 50, 25}}, Moved, {{{0, 0}, {1, 1}}, {{49, 24}, {99, 49}}}},
      {38, 100, 50, 50, {{0, 25, 50, 50}}, Moved, {{{0, 25}, {1, 1}}, {{49, 49}, {99, 49}}}},
      // Slide: the picture at its own size, half of it in.
      {39, 100, 50, 50, {{50, 25, 100, 50}}, Moved, {{{50, 25}, {0, 0}}, {{99, 49}, {49, 24}}}},
      {40, 100, 50, 50, {{50, 0, 100, 25}}, Moved, {{{50, 0}, {0, 25}}, {{99, 24}, {49, 49}}}},
      {41, 100, 50, 50, {{0, 0, 50, 25}}, Moved, {{{0, 0}, {50, 25}}, {{49, 24}, {99, 49}}}},
      {42, 100, 50, 50, {{0, 25, 50, 50}}, Moved, {{{0, 25}, {50, 0}}, {{49, 49}, {99, 24}}}},
      // Reveal.
      {43, 100, 50, 50, {{0, 0, 50, 25}}, InPlace, {}},
      {44, 100, 50, 50, {{0, 25, 50, 50}}, InPlace, {}},
      {45, 100, 50, 50, {{50, 25, 100, 50}}, InPlace, {}},
      {46, 100, 50, 50, {{50, 0, 100, 25}}, InPlace, {}},
      // A portrait picture: Y leads (30) and X follows (15).
      {37, 50, 100, 30, {{0, 0, 15, 30}}, Moved, {{{0, 0}, {1, 1}}, {{14, 29}, {48, 98}}}},
      {45, 50, 100, 30, {{35, 70, 50, 100}}, InPlace, {}},
  };
  for (const auto& c : cases) CheckFrame(c);
}

TEST(CornerEffects, AppearAndContractMagnifyAboutTheirCorner) {
  // A 50 x 25 part stretched over 150 x 75: frame pixel i of the stretch
  // shows part pixel (2i + 1) / 6.
  const std::vector<TRect> whole{{0, 0, 100, 50}};
  const TCornerCase cases[] = {
      {47, 100, 50, 50, whole, Moved, {{{0, 0}, {0, 0}}, {{99, 49}, {33, 16}}}},
      {48, 100, 50, 50, whole, Moved, {{{0, 0}, {0, 33}}, {{99, 49}, {33, 49}}}},
      {49, 100, 50, 50, whole, Moved, {{{0, 0}, {66, 33}}, {{99, 49}, {99, 49}}}},
      {50, 100, 50, 50, whole, Moved, {{{0, 0}, {66, 0}}, {{99, 49}, {99, 16}}}},
      // The centred part (25, 12, 75, 37) over 200 x 100 from (-50, -25).
      {51,
       100,
       50,
       50,
       whole,
       Moved,
       {{{0, 0}, {37, 18}}, {{50, 25}, {50, 24}}, {{99, 49}, {62, 30}}}},
      // At progress 1 the top-left 6 x 5 pixels cover 1274 x 955: only
      // source columns 0 to 3 and rows 0 to 2 reach the 640 x 480 frame.
      {47, 640, 480, 1, {{0, 0, 640, 480}}, Moved, {{{0, 0}, {0, 0}}, {{639, 479}, {3, 2}}}},
  };
  for (const auto& c : cases) CheckFrame(c);
}

TEST(CornerEffects, CentreStyles) {
  const TCornerCase cases[] = {
      // The centred 50 x 25 rectangle is (25, 12, 75, 37).
      {52, 100, 50, 50, {{25, 12, 75, 37}}, Moved, {{{25, 12}, {1, 1}}, {{74, 36}, {99, 49}}}},
      {53, 100, 50, 50, {{25, 12, 75, 37}}, InPlace, {}},
      // Bands of 12 rows and 25 columns around the old centre.
      {54,
       100,
       50,
       50,
       {{0, 0, 100, 12}, {0, 38, 100, 50}, {0, 0, 25, 50}, {75, 0, 100, 50}},
       InPlace,
       {}},
  };
  for (const auto& c : cases) CheckFrame(c);
}

TEST(CornerEffects, QuarterStyles) {
  const TCornerCase cases[] = {
      // 26 x 13 corners, one more than X / 2 by Y / 2.
      {55,
       100,
       50,
       50,
       {{0, 0, 26, 13}, {0, 37, 26, 50}, {74, 37, 100, 50}, {74, 0, 100, 13}},
       InPlace,
       {}},
      // Source quarters split at column 51 and row 26 into corners of 26 x 13
      // (top left), 25 columns on the right and 12 rows at the bottom.
      {56,
       100,
       50,
       50,
       {{0, 0, 26, 13}, {0, 38, 26, 50}, {75, 38, 100, 50}, {75, 0, 100, 13}},
       Moved,
       {{{0, 0}, {0, 1}},
        {{25, 12}, {50, 25}},
        {{0, 38}, {0, 27}},
        {{75, 38}, {51, 27}},
        {{99, 49}, {99, 49}},
        {{75, 0}, {51, 1}}}},
      // Half way in: the top-left quarter from the left (shifted by -25), the
      // top-right one from the top (26 rows into 25), the bottom-right one
      // from the right (49 columns into 50), the bottom-left one from below.
      {57,
       100,
       50,
       50,
       {{0, 0, 26, 26}, {49, 0, 100, 13}, {75, 24, 100, 50}, {0, 38, 51, 50}},
       Moved,
       {{{0, 0}, {25, 0}},
        {{25, 25}, {50, 25}},
        {{49, 0}, {49, 13}},
        {{99, 12}, {99, 25}},
        {{75, 24}, {51, 24}},
        {{99, 49}, {75, 49}},
        {{0, 38}, {0, 26}},
        {{50, 49}, {50, 37}}}},
  };
  for (const auto& c : cases) CheckFrame(c);
}

TEST(CornerEffects, FirstFramesOfASmallPicture) {
  // 30 x 20 at progress 1 gives X = Y = 0; at progress 4, X = Y = 1.
  const std::vector<TRect> nothing;
  const TCornerCase cases[] = {
      {37, 30, 20, 1, nothing, Moved, {}},
      {43, 30, 20, 1, nothing, Moved, {}},
      {52, 30, 20, 1, nothing, Moved, {}},
      {53, 30, 20, 1, nothing, Moved, {}},
      {41, 30, 20, 1, nothing, Moved, {}},  // wholly above and left of the frame
      {47, 30, 20, 1, nothing, Moved, {}},  // nothing to magnify
      {51, 30, 20, 1, nothing, Moved, {}},
      {54, 30, 20, 4, nothing, Moved, {}},  // X / 2 = Y / 2 = 0: no band
      // The four corner pixels show from the first frame on.
      {55,
       30,
       20,
       1,
       {{0, 0, 1, 1}, {29, 0, 30, 1}, {0, 19, 1, 20}, {29, 19, 30, 20}},
       InPlace,
       {}},
  };
  for (const auto& c : cases) CheckFrame(c);
}

TEST(CornerEffects, QuarterSlideStartsHalfAPictureToTheLeft) {
  // 101 x 60 at progress 1: X = Y = 1. The top-left quarter (51 columns)
  // starts at (1 - 101) / 2 = -50, so frame column 0 shows its column 50;
  // the top-right quarter (31 rows squeezed into 30, from row -29) shows
  // only its last row in frame row 0. The other two are still outside.
  CheckFrame(
      {57,
       101,
       60,
       1,
       {{0, 0, 1, 31}, {49, 0, 101, 1}},
       Moved,
       {{{0, 0}, {50, 0}}, {{0, 30}, {50, 30}}, {{49, 0}, {49, 30}}, {{100, 0}, {100, 30}}}});
}

}  // namespace
}  // namespace vemlo

// Blinds (styles 136 to 141) and the rectangular shred (142) on coordinate
// pictures: each case says which pixels of the frame show the new picture,
// and every other pixel must still show the old one.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/EffectTable.h"
#include "tests/support/EffectFrames.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using TShowsNew = std::function<bool(int x, int y)>;

using test::DrawFrame;
using test::NewTag;
using test::OldTag;

TBitmap ExpectedFrame(int w, int h, const TShowsNew& showsNew) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.At(x, y) = test::Coded(x, y, showsNew(x, y) ? NewTag : OldTag);
  return b;
}

// True when v lies in [k * cell - half, k * cell + half) for some k from 0 to
// count: inside one of the grid's rectangles along one axis.
bool InGrid(int v, int cell, int half, int count) {
  for (int k = 0; k <= count; ++k)
    if (k * cell - half <= v && v < k * cell + half) return true;
  return false;
}

bool Between(int v, int first, int last) {
  return first <= v && v < last;
}

struct TCase {
  const char* What;
  int Style, W, H, Step, Progress;
  TShowsNew ShowsNew;
};

const TCase Cases[] = {
    // 1000 x 500 at Step 4: S = 44, X = 500, Y = 250.
    {"136: 46 slats 11 wide every 22 columns, the last at 990", 136, 1000, 500, 4, 50,
     [](int x, int) { return x % 22 < 11; }},
    {"137: slats 5 rows high every 11 rows, the last at 495", 137, 1000, 500, 4, 50,
     [](int, int y) { return y % 11 < 5; }},
    {"138: two slats of period X = 500", 138, 1000, 500, 4, 50,
     [](int x, int) { return Between(x, 0, 250) || Between(x, 500, 750); }},
    {"139: from the right edge", 139, 1000, 500, 4, 50,
     [](int x, int) { return Between(x, 750, 1000) || Between(x, 250, 500); }},
    {"140: two slats of period Y = 250", 140, 1000, 500, 4, 50,
     [](int, int y) { return Between(y, 0, 125) || Between(y, 250, 375); }},
    {"141: from the bottom edge", 141, 1000, 500, 4, 50,
     [](int, int y) { return Between(y, 375, 500) || Between(y, 125, 250); }},
    {"138 late: one wide slat and a sliver", 138, 1000, 500, 4, 99,
     [](int x, int) { return x < 980 || x >= 990; }},

    // A zero S or period is taken as 1.
    {"136 with S = 0: one period, the whole width", 136, 44, 10, 1, 50,
     [](int x, int) { return x < 22; }},
    {"137 with S = 0: one period, the whole height", 137, 44, 10, 1, 50,
     [](int, int y) { return y < 5; }},
    {"136 with S above the width: 1-pixel periods open nothing", 136, 3, 70, 100, 50,
     [](int, int) { return false; }},
    {"137 with S above the height: 1-pixel periods open nothing", 137, 3, 70, 100, 50,
     [](int, int) { return false; }},
    {"138 with X = 0", 138, 30, 20, 4, 1, [](int, int) { return false; }},
    {"139 with X = 0", 139, 30, 20, 4, 1, [](int, int) { return false; }},
    {"140 with Y = 0", 140, 30, 20, 4, 1, [](int, int) { return false; }},
    {"141 with Y = 0", 141, 30, 20, 4, 1, [](int, int) { return false; }},

    // 1024 x 768 at Step 4: S = 46, G = 23, cw = 44, ch = 33.
    {"142: 22 by 16 rectangles on a 24 by 24 grid", 142, 1024, 768, 4, 50,
     [](int x, int y) { return InGrid(x, 44, 11, 23) && InGrid(y, 33, 8, 23); }},
    {"142 late: 44 by 32 rectangles, touching across", 142, 1024, 768, 4, 99,
     [](int x, int y) { return InGrid(x, 44, 22, 23) && InGrid(y, 33, 16, 23); }},
    // S of 1, 2 or 3: G = 1, four rectangles about the corners.
    {"142 with S = 2: 10 by 6 corners", 142, 40, 24, 4, 50,
     [](int x, int y) { return (x < 10 || x >= 30) && (y < 6 || y >= 18); }},
    {"142 with S = 3: 11 by 6 corners", 142, 68, 40, 4, 50,
     [](int x, int y) { return (x < 11 || x >= 57) && (y < 6 || y >= 34); }},
    {"142 with S = 1: 6 by 3 corners", 142, 23, 10, 4, 25,
     [](int x, int y) { return (x < 6 || x >= 17) && (y < 3 || y >= 7); }},
    {"142 with S = 1 late: the corner rectangles overlap", 142, 23, 10, 4, 75,
     [](int, int) { return true; }},
    {"142 with S = 0, taken as 1", 142, 30, 20, 1, 25,
     [](int x, int y) { return (x < 8 || x >= 22) && (y < 5 || y >= 15); }},
};

TEST(BlindsFrames, ShowTheNewPictureExactlyWhereExpected) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(std::string("style ") + c.What);
    const TBitmap frame = DrawFrame(c.Style, c.W, c.H, c.Step, c.Progress);
    EXPECT_FALSE(frame.Canvas().ClipRegion().has_value());
    EXPECT_TRUE(test::SameBitmap(frame, ExpectedFrame(c.W, c.H, c.ShowsNew)));
  }
}

// Tiny and elongated pictures at both ends of Step: every pixel keeps the
// old picture or shows the new one at its own place.
class BlindsOnOddShapes : public ::testing::TestWithParam<int> {};

TEST_P(BlindsOnOddShapes, DrawOnlyOldOrNewPixelsInPlace) {
  EXPECT_TRUE(test::OldOrNewInPlaceOnOddShapes(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Styles136To142, BlindsOnOddShapes, ::testing::Range(136, 143));

}  // namespace
}  // namespace vemlo

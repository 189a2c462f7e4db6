// The curved and circular reveals: each frame shows the new picture through
// one rounded shape. Frames are drawn over coordinate pictures (old tag 1,
// new tag 2) and compared with the shape each style should reveal.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "effects/EffectTable.h"
#include "tests/support/EffectFrames.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::NewTag;
using test::OldTag;

// Which pixels of a frame show the new picture. Every pixel must be the old
// or the new picture's pixel at its own place; anything else fails the test.
class TRevealed {
 public:
  TRevealed(int style, int width, int height, int progress, int step = 4)
      : Width(width), Height(height), FNew(size_t(width) * size_t(height)) {
    const TBitmap display = test::DrawFrame(style, width, height, step, progress);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const TPixel p = display.At(x, y);
        FNew[Index(x, y)] = p == test::Coded(x, y, NewTag);
        if (!FNew[Index(x, y)] && p != test::Coded(x, y, OldTag))
          ADD_FAILURE() << "style " << style << " pixel (" << x << ", " << y << ") is "
                        << test::DescribePixel(p);
      }
  }

  bool IsNew(int x, int y) const { return FNew[Index(x, y)]; }
  long long Count() const { return std::count(FNew.begin(), FNew.end(), true); }

  const int Width, Height;

 private:
  size_t Index(int x, int y) const { return size_t(y) * size_t(Width) + size_t(x); }
  std::vector<bool> FNew;
};

// A continuous shape: true when the point lies inside.
using TShape = std::function<bool(double x, double y)>;

// Checks a frame against an ideal shape, allowing the boundary its rounding:
// a pixel whose centre and eight neighbouring centres all lie inside must be
// new, one whose nine all lie outside must be old; the rest may be either.
void ExpectShape(const TRevealed& frame, const TShape& inside, const std::string& what) {
  int wrong = 0;
  for (int y = 0; y < frame.Height; ++y)
    for (int x = 0; x < frame.Width; ++x) {
      int in = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) in += inside(x + 0.5 + dx, y + 0.5 + dy);
      if ((in == 9 && !frame.IsNew(x, y)) || (in == 0 && frame.IsNew(x, y))) {
        if (++wrong <= 3)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") should be "
                        << (in == 9 ? "new" : "old");
      }
    }
  EXPECT_EQ(wrong, 0) << what;
}

bool InEllipse(double x, double y, double cx, double cy, double a, double b) {
  return (x - cx) * (x - cx) / (a * a) + (y - cy) * (y - cy) / (b * b) < 1;
}

TEST(CurvedReveal, CornerStylesAtHalfRevealTheirCornerCurve) {
  // 200 x 100 at progress 50: X = 100, Y = 50.
  struct TCase {
    int style;
    const char* what;
    TShape inside;
  };
  const TCase cases[] = {
      {80, "ellipse about the top left",
       [](double x, double y) { return InEllipse(x, y, 0, 0, 200, 100); }},
      {82, "ellipse about the bottom left",
       [](double x, double y) { return InEllipse(x, y, 0, 100, 200, 100); }},
      // Style 83 is rounded by a circle of radius H, not by an ellipse: all
      // but the part of the top-left H x H square outside the circle about
      // (H, H).
      {83, "all but the corner outside the circle",
       [](double x, double y) {
         return x >= 100 || y >= 100 || InEllipse(x, y, 100, 100, 100, 100);
       }},
  };
  for (const auto& c : cases) ExpectShape(TRevealed(c.style, 200, 100, 50), c.inside, c.what);
}

TEST(CurvedReveal, TopOnAWidePictureIsTwoQuarterCirclesAndAStraightMiddle) {
  // 1024 x 300 at progress 25: Y = 75, so the shape's bottom edge is at 150;
  // its corners are circles of radius 300 centred 150 above the picture at
  // x = -5 + 300 and x = 1029 - 300.
  const TRevealed frame(69, 1024, 300, 25);
  const auto inside = [](double x, double y) {
    if (y >= 150) return false;
    if (x < 295) return InEllipse(x, y, 295, -150, 300, 300);
    if (x > 729) return InEllipse(x, y, 729, -150, 300, 300);
    return true;
  };
  ExpectShape(frame, inside, "style 69");
  for (int x = 295; x < 729; ++x) {
    ASSERT_TRUE(frame.IsNew(x, 149)) << x;
    ASSERT_FALSE(frame.IsNew(x, 150)) << x;
  }
  EXPECT_FALSE(frame.IsNew(0, 0));
  EXPECT_FALSE(frame.IsNew(1023, 0));
}

TEST(CurvedReveal, LeftOnAWidePictureIsHalfAnEllipse) {
  // 200 x 100 at progress 25: the leading edge is at x = 100. The circle of
  // radius 200 does not fit the 110-pixel-tall shape, so the front is half
  // an ellipse 200 deep and 110 tall.
  ExpectShape(
      TRevealed(58, 200, 100, 25),
      [](double x, double y) { return InEllipse(x, y, -100, 50, 200, 55); }, "style 58");
}

TEST(CurvedReveal, MirroredStylesRevealMirroredShapes) {
  struct TCase {
    int style, original;
    bool flipX, flipY;
  };
  const TCase cases[] = {
      {59, 58, true, false}, {70, 69, false, true}, {81, 80, true, false}, {82, 80, false, true}};
  for (const auto& c : cases)
    for (const auto& [w, h] : {std::pair{200, 100}, std::pair{90, 160}})
      for (int progress : {30, 70}) {
        const TRevealed frame(c.style, w, h, progress);
        const TRevealed original(c.original, w, h, progress);
        int differ = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            differ += frame.IsNew(x, y) !=
                      original.IsNew(c.flipX ? w - 1 - x : x, c.flipY ? h - 1 - y : y);
        EXPECT_EQ(differ, 0) << "style " << c.style << " on " << w << "x" << h << " at "
                             << progress;
        EXPECT_GT(frame.Count(), 0);
      }
}

TEST(CircularReveal, FromCentreSitsOnTheRoundedDownCentre) {
  // 101 x 51 at progress 40: X = 40, Y = 20, centre (50, 25): the shape
  // spans columns 10 to 89 and rows 5 to 44, symmetric about x = 50, half a
  // pixel left of the picture's centre.
  const TRevealed frame(84, 101, 51, 40);
  for (int y = 0; y < 51; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < 101; ++x)
      if (frame.IsNew(x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    if (y < 5 || y >= 45) {
      EXPECT_EQ(first, -1) << "row " << y;
      continue;
    }
    ASSERT_GE(first, 10) << "row " << y;
    EXPECT_LE(last, 89) << "row " << y;
    EXPECT_EQ(first + last, 99) << "row " << y << " is not centred on x = 50";
    for (int x = first; x <= last; ++x) EXPECT_TRUE(frame.IsNew(x, y)) << x << ", " << y;
  }
  // Short straight sides: the middle rows span the full 2X.
  EXPECT_TRUE(frame.IsNew(10, 25));
  EXPECT_TRUE(frame.IsNew(89, 25));
  EXPECT_TRUE(frame.IsNew(50, 5));
  EXPECT_TRUE(frame.IsNew(50, 44));
}

TEST(CircularReveal, ToCentreShowsTheNewPictureOutsideTheShrinkingShape) {
  // 200 x 100 at progress 50: the shape is the picture rectangle itself with
  // corner ellipses 180 x 90, so only the four corners show.
  const TRevealed frame(85, 200, 100, 50);
  for (const auto& [x, y] : {std::pair{0, 0}, {199, 0}, {0, 99}, {199, 99}})
    EXPECT_TRUE(frame.IsNew(x, y)) << x << ", " << y;
  for (const auto& [x, y] : {std::pair{100, 50}, {100, 0}, {0, 50}, {199, 50}, {100, 99}})
    EXPECT_FALSE(frame.IsNew(x, y)) << x << ", " << y;
}

TEST(CurvedReveal, ProgressZeroShowsNothingAndProgressHundredEverything) {
  // Called directly: the view itself draws these two frames. On a picture
  // with odd width and height, style 85's shape at progress 100 has its
  // edges crossed by one pixel; it has shrunk to nothing and must not leave
  // the centre pixel behind.
  const std::pair<int, int> shapes[] = {{200, 100}, {100, 200}, {7, 3}, {201, 101}, {1, 1}};
  for (int style : {58, 59, 69, 70, 80, 81, 82, 83, 84, 85})
    for (const auto& [w, h] : shapes) {
      EXPECT_EQ(TRevealed(style, w, h, 0).Count(), 0) << style << " on " << w << "x" << h;
      EXPECT_EQ(TRevealed(style, w, h, 100).Count(), (long long)w * h)
          << style << " on " << w << "x" << h;
    }
}

TEST(CurvedReveal, TinyAndThinPicturesDrawOnlyOldOrNewPixels) {
  // TRevealed itself fails on any pixel that is not the old or the new one.
  for (int style : {58, 59, 69, 70, 80, 81, 82, 83, 84, 85})
    for (const auto& [w, h] : {std::pair{1, 1}, {7, 3}, {3, 700}})
      for (int step : {1, 100})
        for (int progress : {1, 50, 99}) ASSERT_NO_THROW(TRevealed(style, w, h, progress, step));
}

}  // namespace
}  // namespace vemlo

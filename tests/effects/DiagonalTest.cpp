// The diagonal, sweep, starburst and triangular reveals, and the triangle
// region they are built from. Frames are drawn over coordinate pictures (old
// tag 1, new tag 2) and probed where the moving edges should be.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "effects/Diagonal.h"
#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"
#include "tests/support/EffectFrames.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::DefaultStep;
using test::DrawFrame;
using test::NewTag;
using test::OldTag;

// Which pixels of a frame show the new picture. Every pixel must be the old
// or the new picture's pixel at its own place; anything else fails the test.
class TRevealed {
 public:
  explicit TRevealed(const TBitmap& frame)
      : Width(frame.Width()), FNew(size_t(Width) * frame.Height()) {
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < Width; ++x) {
        const TPixel p = frame.At(x, y);
        FNew[Index(x, y)] = p == test::Coded(x, y, NewTag);
        if (!FNew[Index(x, y)] && p != test::Coded(x, y, OldTag))
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << test::DescribePixel(p);
      }
  }
  TRevealed(int style, int width, int height, int progress, int step = DefaultStep)
      : TRevealed(DrawFrame(style, width, height, step, progress)) {}

  bool IsNew(int x, int y) const { return FNew[Index(x, y)]; }
  long long Count() const { return std::count(FNew.begin(), FNew.end(), true); }

 private:
  size_t Index(int x, int y) const { return size_t(y) * size_t(Width) + size_t(x); }
  int Width;
  std::vector<bool> FNew;
};

struct TProbe {
  int x, y;
  bool isNew;
};

void ExpectProbes(const TRevealed& frame, std::initializer_list<TProbe> probes,
                  const std::string& what) {
  for (const TProbe& p : probes)
    EXPECT_EQ(frame.IsNew(p.x, p.y), p.isNew)
        << what << ": pixel (" << p.x << ", " << p.y << ") should be " << (p.isNew ? "new" : "old");
}

TEST(CreateTriangleRegion, EitherTurningOrderGivesTheSameTriangle) {
  const TRegion t = CreateTriangleRegion(0, 0, 9, 0, 0, 5);
  EXPECT_FALSE(t.IsEmpty());
  EXPECT_EQ(CreateTriangleRegion(0, 0, 0, 5, 9, 0), t);
  EXPECT_EQ(CreateTriangleRegion(9, 0, 0, 5, 0, 0), t);
  EXPECT_TRUE(CreateTriangleRegion(0, 0, 4, 2, 8, 4).IsEmpty()) << "corners on one line";
  EXPECT_TRUE(CreateTriangleRegion(3, 3, 3, 3, 3, 3).IsEmpty());
}

TEST(CreateTriangleRegion, TheTwoHalvesOfARectangleTileIt) {
  for (const auto& [w, h] : {std::pair{7, 3}, {200, 100}, {13, 29}, {1, 1}, {2, 9}}) {
    const TRegion whole = CreateRectRgn(0, 0, w, h);
    const std::pair<TRegion, TRegion> halves[] = {
        {CreateTriangleRegion(0, 0, w, 0, 0, h), CreateTriangleRegion(w, 0, w, h, 0, h)},
        {CreateTriangleRegion(0, 0, w, 0, w, h), CreateTriangleRegion(0, 0, w, h, 0, h)}};
    for (const auto& [a, b] : halves) {
      EXPECT_EQ(a | b, whole) << w << "x" << h;
      EXPECT_TRUE((a & b).IsEmpty()) << w << "x" << h;
    }
  }
}

TEST(DiagonalReveal, AtHalfTheCornerTriangleReachesTheNeighbouringCorners) {
  // 200 x 100 at progress 50 (X = 100, Y = 50): style 110 reveals the
  // triangle (0, 0), (200, 0), (0, 100); the others are its mirror images.
  // No pixel centre lies on the long side, so the pixels are exact.
  struct TCase {
    int style;
    bool flipX, flipY;
  };
  for (const TCase& c : {TCase{110, false, false}, TCase{111, true, false}, TCase{112, false, true},
                         TCase{113, true, true}}) {
    const TRevealed frame(c.style, 200, 100, 50);
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const int u = c.flipX ? 199 - x : x, v = c.flipY ? 99 - y : y;
        // Centre (u + 1/2, v + 1/2) below the line x / 200 + y / 100 = 1.
        wrong += frame.IsNew(x, y) != ((2 * u + 1) + 2 * (2 * v + 1) < 400);
      }
    EXPECT_EQ(wrong, 0) << "style " << c.style;
  }
}

TEST(DiagonalSweep, SidesTurnAboutOppositeCorners) {
  // 200 x 100. Style 114 (anticlockwise on the screen): the side about the
  // top-left corner runs from (0, 0) to (X, 100), the one about the bottom
  // right from (200, 100) to (200 - X, 0).
  ExpectProbes(TRevealed(114, 200, 100, 25),  // X = 50
               {{20, 90, true}, {40, 50, false}, {180, 10, true}, {160, 50, false}}, "114 at 25");
  const TRevealed half(114, 200, 100, 50);  // X = 100
  ExpectProbes(half, {{40, 50, true}, {10, 30, true}, {30, 10, false}}, "114 at 50, top left");
  ExpectProbes(half, {{190, 20, true}, {150, 80, false}, {100, 50, false}},
               "114 at 50, bottom right");
  // Style 115 (clockwise): about the top left from (0, 0) to (200, Y), about
  // the bottom right from (200, 100) to (0, 100 - Y).
  ExpectProbes(
      TRevealed(115, 200, 100, 50),  // Y = 50
      {{150, 10, true}, {40, 30, false}, {40, 90, true}, {150, 80, false}, {100, 50, false}},
      "115 at 50");
}

TEST(Starburst, AtAQuarterEachWedgeReachesAQuarterAlongItsEdge) {
  // 200 x 100 at progress 25 (X = 50, Y = 25): the wedges reach (50, 0),
  // (200, 25), (150, 100) and (0, 75).
  const TRevealed frame(116, 200, 100, 25);
  ExpectProbes(frame, {{48, 0, true}, {51, 0, false}}, "top wedge, from the top-left corner");
  ExpectProbes(frame, {{199, 23, true}, {199, 27, false}}, "right wedge, down from the top right");
  ExpectProbes(frame, {{152, 99, true}, {147, 99, false}}, "bottom wedge, from the bottom right");
  ExpectProbes(frame, {{0, 76, true}, {0, 73, false}}, "left wedge, up from the bottom left");
  ExpectProbes(frame, {{0, 0, false}, {199, 99, false}, {99, 49, false}}, "between the wedges");
}

TEST(DiagonalReveal, ProgressZeroShowsNothingAndProgressHundredEverything) {
  const std::pair<int, int> shapes[] = {{200, 100}, {100, 200}, {7, 3}, {201, 101}, {1, 1}};
  for (int style = 110; style <= 116; ++style)
    for (const auto& [w, h] : shapes) {
      EXPECT_EQ(TRevealed(style, w, h, 0).Count(), 0) << style << " on " << w << "x" << h;
      EXPECT_EQ(TRevealed(style, w, h, 100).Count(), (long long)w * h)
          << style << " on " << w << "x" << h;
    }
}

TEST(TriangularShred, GridOfTrianglesOnALargePicture) {
  // 1024 x 768 at Step 4: S = 46, n = 23, cells 44 x 33, 24 x 24 = 576
  // triangles. At progress 25 (X = 256, Y = 192) each has its right angle
  // 11 left of and 8 above its grid point. None touches another. The
  // other 23 x 23 lie wholly inside the picture; of those in the top row and
  // the left column only the part inside shows, and the one at the top-left
  // corner lies wholly outside.
  const TRevealed frame(117, 1024, 768, 25);
  for (int i = 1; i <= 23; ++i)
    for (int j = 1; j <= 23; ++j) {
      const int gx = j * 44, gy = i * 33;
      ASSERT_TRUE(frame.IsNew(gx - 11, gy - 8)) << "right angle at grid " << j << ", " << i;
      ASSERT_TRUE(frame.IsNew(gx - 6, gy - 4)) << "inside at grid " << j << ", " << i;
      ASSERT_FALSE(frame.IsNew(gx - 12, gy - 4)) << "left of grid " << j << ", " << i;
      ASSERT_FALSE(frame.IsNew(gx - 6, gy - 9)) << "above grid " << j << ", " << i;
      ASSERT_FALSE(frame.IsNew(gx + 1, gy)) << "past the long side at " << j << ", " << i;
    }
  const TRegion triangle = CreateTriangleRegion(-11, -8, 11, -8, -11, 8);
  const long long belowTop = (triangle & CreateRectRgn(-20, 0, 20, 20)).Area();
  const long long rightOfLeft = (triangle & CreateRectRgn(0, -20, 20, 20)).Area();
  ASSERT_TRUE(belowTop > 0 && rightOfLeft > 0 && belowTop < triangle.Area());
  EXPECT_EQ(frame.Count(), 23 * 23 * triangle.Area() + 23 * (belowTop + rightOfLeft));

  EXPECT_EQ(TRevealed(117, 1024, 768, 1).Count(), 0) << "progress 1: x' and y' are 0";
}

TEST(TriangularShred, ASmallOrZeroSGivesOneCellTheSizeOfThePicture) {
  // 30 x 20 at progress 50 (X = 15, Y = 10); S = 30 * Step / 90, rounded.
  // With S of 0 to 3 the grid is 2 x 2 at the picture's corners: the bottom
  // right triangle covers the bottom-right quarter, the top-right and
  // bottom-left ones the half of their quarter nearer their corner.
  const TBitmap first = DrawFrame(117, 30, 20, 1, 50);
  for (const auto& [step, expectedS] : {std::pair{1, 0}, {2, 1}, {5, 2}, {8, 3}}) {
    int W, H, X, Y, S;
    ComputeProgressExtents({0, 0, 30, 20}, step, 50, W, H, X, Y, S);
    ASSERT_EQ(S, expectedS);
    EXPECT_TRUE(test::SameBitmap(DrawFrame(117, 30, 20, step, 50), first)) << "S = " << S;
  }
  const TRevealed frame(first);
  EXPECT_EQ(frame.Count(), 15 * 10 + 2 * CreateTriangleRegion(0, 0, 15, 0, 0, 10).Area());
  ExpectProbes(frame,
               {{15, 10, true},
                {29, 19, true},
                {16, 1, true},
                {1, 11, true},
                {0, 0, false},
                {14, 5, false},
                {28, 8, false},
                {10, 18, false}},
               "117 with one cell");
}

// The shred as its definition builds it: a triangle at every grid point,
// joined one by one, from the last grid point to the first.
TBitmap ShredByDefinition(int width, int height, int step, int progress) {
  int W, H, X, Y, S;
  ComputeProgressExtents({0, 0, width, height}, step, progress, W, H, X, Y, S);
  const int n = std::max(1, S > 1 ? S / 2 : S);
  const int x = X / n, y = Y / n, w = W / n, h = H / n;
  TRegion region;
  for (int i = n; i >= 0; --i)
    for (int j = n; j >= 0; --j)
      region |=
          CreateTriangleRegion(j * w - x, i * h - y, j * w + x, i * h - y, j * w - x, i * h + y);
  TBitmap display = test::CoordinatePicture(width, height, OldTag);
  DrawThroughRegion(display, test::CoordinatePicture(width, height, NewTag), region);
  return display;
}

TEST(TriangularShred, MatchesTheTrianglesJoinedOneByOne) {
  struct TCase {
    int width, height, step, progress;
  };
  const TCase cases[] = {
      {1024, 768, 4, 25}, {1024, 768, 4, 60}, {1024, 768, 4, 99},
      {101, 37, 7, 60},  // width and height not multiples of n: strips at the right and bottom
      {101, 37, 7, 95},   {200, 100, 20, 70},  // many small cells
      {40, 24, 1, 50},    {37, 211, 3, 80},    // portrait
      {7, 3, 100, 99},    {3, 700, 100, 50},
  };
  for (const TCase& c : cases)
    EXPECT_TRUE(test::SameBitmap(DrawFrame(117, c.width, c.height, c.step, c.progress),
                                 ShredByDefinition(c.width, c.height, c.step, c.progress)))
        << c.width << "x" << c.height << " step " << c.step << " progress " << c.progress;
}

TEST(DiagonalReveal, TinyAndThinPicturesDrawOnlyOldOrNewPixels) {
  // TRevealed itself fails on any pixel that is not the old or the new one.
  for (int style = 110; style <= 117; ++style)
    for (const auto& [w, h] : {std::pair{1, 1}, {7, 3}, {3, 700}})
      for (int step : {1, 100})
        for (int progress : {1, 50, 99}) ASSERT_NO_THROW(TRevealed(style, w, h, progress, step));
}

}  // namespace
}  // namespace vemlo

// Sweeps (styles 143 and 144), rectangle trains (145 to 148) and rotations
// (149 and 150), with their helpers SectorPoints, CreateSectorRegion and
// RotatePoints, on coordinate pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "effects/EffectTable.h"
#include "effects/Sweeps.h"
#include "tests/support/EffectFrames.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;
using test::DrawFrame;
using test::NewTag;
using test::OldTag;

using TShowsNew = std::function<bool(int x, int y)>;

TBitmap ExpectedFrame(int w, int h, const TShowsNew& showsNew) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.At(x, y) = test::Coded(x, y, showsNew(x, y) ? NewTag : OldTag);
  return b;
}

bool ShowsNew(const TBitmap& frame, int x, int y) {
  return test::CodedTag(frame.At(x, y)) == NewTag;
}

// --- SectorPoints and CreateSectorRegion ---------------------------------

TEST(SectorPoints, ClockwiseQuarterFromTwelveOClock) {
  // Style 143 on 200 x 100 at Progress 25: centre (100, 50), radius 112.
  const auto points = SectorPoints(100, 50, 112, -Pi / 2, 25 * Pi / 50 - Pi / 2, 25);
  ASSERT_EQ(points.size(), 26u);
  EXPECT_EQ(points[0], (TPoint{100, 50}));
  EXPECT_EQ(points[1], (TPoint{100, -62}));
  EXPECT_EQ(points[2], (TPoint{107, -62}));
  EXPECT_EQ(points[25], (TPoint{212, 43}));  // 86.4 degrees: one step short of three o'clock
}

TEST(SectorPoints, AnticlockwiseQuarterFromTwelveOClock) {
  const auto points = SectorPoints(100, 50, 112, -Pi / 2, 25 * -Pi / 50 - Pi / 2, 25);
  ASSERT_EQ(points.size(), 26u);
  EXPECT_EQ(points[1], (TPoint{100, -62}));
  EXPECT_EQ(points[2], (TPoint{93, -62}));
  EXPECT_EQ(points[25], (TPoint{-12, 43}));
}

TEST(SectorPoints, ArcPointsLieOnTheCircle) {
  const auto points = SectorPoints(100, 50, 112, -Pi / 2, 99 * Pi / 50 - Pi / 2, 99);
  ASSERT_EQ(points.size(), 100u);
  for (size_t k = 1; k < points.size(); ++k)
    EXPECT_NEAR(std::hypot(points[k].X - 100.0, points[k].Y - 50.0), 112.0, 0.75) << "point " << k;
}

TEST(CreateSectorRegion, OneArcPointCoversNothing) {
  EXPECT_TRUE(CreateSectorRegion(100, 50, 112, -Pi / 2, Pi / 50 - Pi / 2, 1).IsEmpty());
}

TEST(CreateSectorRegion, NoArcPointsGiveAnEmptyRegionWithoutDividing) {
  EXPECT_EQ(SectorPoints(100, 50, 112, 0, 1, 0).size(), 1u);
  EXPECT_TRUE(CreateSectorRegion(100, 50, 112, 0, 1, 0).IsEmpty());
  EXPECT_TRUE(CreateSectorRegion(100, 50, 112, 0, 1, -3).IsEmpty());
}

// --- Sweep frames -----------------------------------------------------------

// Distance from p to the half-line from the origin in direction (ux, uy).
double DistanceToRay(double px, double py, double ux, double uy) {
  const double along = px * ux + py * uy;
  return along <= 0 ? std::hypot(px, py) : std::abs(px * uy - py * ux);
}

// Checks every pixel clearly inside or outside the sector a sweep has opened
// (at least 1.5 pixels from both of its edges and from the arc): inside shows
// the new picture, outside the old. The sector starts at twelve o'clock and
// spans (progress - 1) * 3.6 degrees, clockwise or anticlockwise.
void ExpectSweepSector(const TBitmap& frame, int progress, bool clockwise, int* checked) {
  const int w = frame.Width(), h = frame.Height();
  const int cx = w / 2, cy = h / 2;
  const double radius = std::ceil(std::hypot(cx, cy));
  const double span = (progress - 1) * std::numbers::pi / 50;
  const double side = clockwise ? 1 : -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      // Angle from twelve o'clock in the sweep's own direction, 0 to 2 pi.
      double angle = std::atan2(side * dx, -dy);
      if (angle < 0) angle += 2 * std::numbers::pi;
      const double margin = std::min({DistanceToRay(dx, dy, 0, -1),
                                      DistanceToRay(dx, dy, side * std::sin(span), -std::cos(span)),
                                      radius - std::hypot(dx, dy)});
      if (margin < 1.5) continue;
      ++*checked;
      ASSERT_EQ(ShowsNew(frame, x, y), angle < span)
          << "(" << x << ", " << y << ") at " << angle * 180 / std::numbers::pi << " degrees";
    }
}

TEST(SweepFrames, OpenASectorFromTwelveOClock) {
  const struct { int w, h; } shapes[] = {{200, 100}, {37, 81}};
  for (int style : {143, 144})
    for (const auto& [w, h] : shapes)
      for (int progress : {2, 13, 25, 50, 62, 75, 98, 99}) {
        SCOPED_TRACE("style " + std::to_string(style) + " " + std::to_string(w) + "x" +
                     std::to_string(h) + " progress " + std::to_string(progress));
        const TBitmap frame = DrawFrame(style, w, h, 4, progress);
        int checked = 0;
        ExpectSweepSector(frame, progress, style == 143, &checked);
        EXPECT_GT(checked, w * h / 2);
      }
}

TEST(SweepFrames, TwelveOClockLineAndTheLastWedge) {
  // 200 x 100: the centre is (100, 50); the first edge runs up the line x = 100.
  const TBitmap clockwise25 = DrawFrame(143, 200, 100, 4, 25);
  EXPECT_TRUE(ShowsNew(clockwise25, 100, 10));
  EXPECT_FALSE(ShowsNew(clockwise25, 99, 10));
  const TBitmap anticlockwise25 = DrawFrame(144, 200, 100, 4, 25);
  EXPECT_TRUE(ShowsNew(anticlockwise25, 99, 10));
  EXPECT_FALSE(ShowsNew(anticlockwise25, 100, 10));

  // At 99 a 7.2-degree wedge before twelve o'clock keeps the old picture:
  // about six pixels of the top row.
  const TBitmap clockwise99 = DrawFrame(143, 200, 100, 4, 99);
  EXPECT_TRUE(ShowsNew(clockwise99, 90, 0));
  EXPECT_FALSE(ShowsNew(clockwise99, 97, 0));
  EXPECT_TRUE(ShowsNew(clockwise99, 100, 0));
  const TBitmap anticlockwise99 = DrawFrame(144, 200, 100, 4, 99);
  EXPECT_TRUE(ShowsNew(anticlockwise99, 99, 0));
  EXPECT_FALSE(ShowsNew(anticlockwise99, 102, 0));
  EXPECT_TRUE(ShowsNew(anticlockwise99, 110, 0));
}

TEST(SweepFrames, NothingAtProgressOne) {
  for (int style : {143, 144})
    EXPECT_TRUE(test::SameBitmap(DrawFrame(style, 200, 100, 4, 1),
                                 test::CoordinatePicture(200, 100, OldTag)))
        << "style " << style;
}

// --- RotatePoints and the rotation frames ----------------------------------

TEST(RotatePoints, TurnsClockwiseAboutTheCentre) {
  const struct {
    const char* what;
    long double angle;
    std::vector<TPoint> points, turned;
  } cases[] = {
      {"rectangle, quarter turn",
       Pi / 2,
       {{75, 38}, {125, 38}, {125, 62}, {75, 62}},
       {{112, 25}, {112, 75}, {88, 75}, {88, 25}}},
      {"rectangle, half turn",
       Pi,
       {{75, 38}, {125, 38}, {125, 62}, {75, 62}},
       {{125, 62}, {75, 62}, {75, 38}, {125, 38}}},
      {"star, quarter turn",
       Pi / 2,
       {{0, 50}, {75, 38}, {100, 0}, {125, 38}, {200, 50}, {125, 62}, {100, 100}, {75, 62}},
       {{100, -50}, {112, 25}, {150, 50}, {112, 75}, {100, 150}, {88, 75}, {50, 50}, {88, 25}}},
  };
  for (const auto& c : cases) {
    std::vector<TPoint> points = c.points;
    RotatePoints(points, 100, 50, c.angle);
    EXPECT_EQ(points, c.turned) << c.what;
  }
}

TEST(RotationFrames, ShowTheTurnedShape) {
  // 200 x 100: X = 50 and Y = 25 at Progress 25, X = 100 and Y = 50 at 50.
  const std::vector<TPoint> turnedStar = {{100, -50}, {112, 25}, {150, 50}, {112, 75},
                                          {100, 150}, {88, 75},  {50, 50},  {88, 25}};
  const TRegion star = CreatePolygonRgn(turnedStar);
  const struct {
    const char* what;
    int style, progress;
    TShowsNew showsNew;
  } cases[] = {
      {"149 at 25: upright, 24 wide and 50 high", 149, 25,
       [](int x, int y) { return 88 <= x && x < 112 && 25 <= y && y < 75; }},
      {"149 at 50: the unturned rectangle", 149, 50,
       [](int x, int y) { return 50 <= x && x < 150 && 25 <= y && y < 75; }},
      {"150 at 25: the star turned a quarter", 150, 25,
       [&](int x, int y) { return star.Contains(x, y); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(test::SameBitmap(DrawFrame(c.style, 200, 100, 4, c.progress),
                                 ExpectedFrame(200, 100, c.showsNew)));
  }
}

TEST(RotationFrames, RectangleLeavesTheCornersOldOnEveryFrame) {
  for (int progress = 1; progress <= 99; ++progress) {
    const TBitmap frame = DrawFrame(149, 774, 600, 4, progress);
    EXPECT_FALSE(ShowsNew(frame, 0, 0) || ShowsNew(frame, 773, 0) || ShowsNew(frame, 0, 599) ||
                 ShowsNew(frame, 773, 599))
        << "progress " << progress;
  }
}

TEST(RotationFrames, StarCoversThePictureSomeFramesBeforeTheEnd) {
  const TBitmap allNew = test::CoordinatePicture(774, 600, NewTag);
  int whole = 0;
  for (int progress = 1; progress <= 99; ++progress)
    if (test::SamePixels(DrawFrame(150, 774, 600, 4, progress), allNew)) ++whole;
  EXPECT_GT(whole, 1);
}

// --- Rectangle trains -------------------------------------------------------

bool Between(int v, int first, int last) {
  return first <= v && v < last;
}

TEST(RectangleTrainFrames, StripsJoinedWithSlats) {
  const struct {
    const char* what;
    int style, w, h, step, progress;
    TShowsNew showsNew;
  } cases[] = {
      // 1000 x 500 at Step 4 and Progress 50: S = 44, X = 500, Y = 250.
      // Rows: B = 11, hb = 2, strips at rows 3 to 6 of every period.
      {"145", 145, 1000, 500, 4, 50,
       [](int x, int y) {
         return Between(y % 11, 3, 7) || Between(x, 0, 250) || Between(x, 500, 750);
       }},
      {"146", 146, 1000, 500, 4, 50,
       [](int x, int y) {
         return Between(y % 11, 3, 7) || Between(x, 750, 1000) || Between(x, 250, 500);
       }},
      // Columns: B = 22, hb = 5, strips at columns 6 to 15 of every period.
      {"147", 147, 1000, 500, 4, 50,
       [](int x, int y) {
         return Between(x % 22, 6, 16) || Between(y, 0, 125) || Between(y, 250, 375);
       }},
      {"148", 148, 1000, 500, 4, 50,
       [](int x, int y) {
         return Between(x % 22, 6, 16) || Between(y, 375, 500) || Between(y, 125, 250);
       }},
      // 44 x 10 at Step 1: S = 0, taken as 1; X = 22, Y = 5.
      {"145 with S = 0", 145, 44, 10, 1, 50,
       [](int x, int y) { return Between(y, 3, 7) || x % 22 < 11; }},
      {"147 with S = 0", 147, 44, 10, 1, 50,
       [](int x, int y) { return Between(x, 11, 33) || y % 5 < 2; }},
      // 30 x 20 at Progress 1: X = Y = 0, taken as 1; the strips are shut too.
      {"146 with X = 0", 146, 30, 20, 4, 1, [](int, int) { return false; }},
      {"148 with Y = 0", 148, 30, 20, 4, 1, [](int, int) { return false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TBitmap frame = DrawFrame(c.style, c.w, c.h, c.step, c.progress);
    EXPECT_FALSE(frame.Canvas().ClipRegion().has_value());
    EXPECT_TRUE(test::SameBitmap(frame, ExpectedFrame(c.w, c.h, c.showsNew)));
  }
}

// --- Every style on tiny and elongated pictures ----------------------------

class SweepsOnOddShapes : public ::testing::TestWithParam<int> {};

TEST_P(SweepsOnOddShapes, DrawOnlyOldOrNewPixelsInPlace) {
  EXPECT_TRUE(test::OldOrNewInPlaceOnOddShapes(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Styles143To150, SweepsOnOddShapes, ::testing::Range(143, 151));

}  // namespace
}  // namespace vemlo

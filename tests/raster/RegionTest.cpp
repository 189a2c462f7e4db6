#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/Region.h"

namespace vemlo {
namespace {

// The pixels of a region within a window, as text rows of '#' and '.'.
std::vector<std::string> Pixels(const TRegion& r, int width, int height, int left = 0,
                                int top = 0) {
  std::vector<std::string> rows;
  for (int y = top; y < top + height; ++y) {
    std::string row;
    for (int x = left; x < left + width; ++x) row += r.Contains(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(Region, RectangleWithSwappedEdgesCoversTheSamePixels) {
  const TRegion straight = CreateRectRgn(2, 3, 7, 9);
  for (const TRegion& swapped : {CreateRectRgn(7, 3, 2, 9), CreateRectRgn(2, 9, 7, 3),
                                 CreateRectRgn(7, 9, 2, 3), CreateRectRgnIndirect({7, 9, 2, 3})})
    EXPECT_EQ(swapped, straight);
  EXPECT_EQ(straight.Area(), 5 * 6);
  EXPECT_TRUE(CreateRectRgn(4, 0, 4, 10).IsEmpty());
}

TEST(Region, RoundRectangleEllipseIsLimitedToTheRectangle) {
  // An ellipse larger than the rectangle gives the ellipse inscribed in it.
  EXPECT_EQ(CreateRoundRectRgn(0, 0, 8, 6, 100, 100), CreateRoundRectRgn(0, 0, 8, 6, 8, 6));
  EXPECT_EQ(Pixels(CreateRoundRectRgn(0, 0, 8, 6, 100, 100), 8, 6),
            (std::vector<std::string>{"..####..",  //
                                      ".######.",  //
                                      "########",  //
                                      "########",  //
                                      ".######.",  //
                                      "..####.."}));
  EXPECT_EQ(Pixels(CreateRoundRectRgn(0, 0, 10, 6, 4, 4), 10, 6),
            (std::vector<std::string>{".########.",  //
                                      "##########",  //
                                      "##########",  //
                                      "##########",  //
                                      "##########",  //
                                      ".########."}));
  EXPECT_EQ(CreateRoundRectRgn(0, 0, 10, 6, 0, 4), CreateRectRgn(0, 0, 10, 6));
}

TEST(Region, TriangleTakesThePixelsWhoseCentresLieInside) {
  // Right triangle (0,0) (8,0) (0,8): a centre (x + 1/2, y + 1/2) is inside
  // when x + y + 1 < 8; centres on the slanted edge fall in the diagonal.
  const TPoint points[] = {{0, 0}, {8, 0}, {0, 8}};
  const TRegion triangle = CreatePolygonRgn(points);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(triangle.Contains(x, y), x + y + 1 < 8) << x << ", " << y;
  EXPECT_TRUE(triangle.SelfCheck());
  // The same outline wound the other way is the same region.
  const TPoint reversed[] = {{0, 8}, {8, 0}, {0, 0}};
  EXPECT_EQ(CreatePolygonRgn(reversed), triangle);
}

TEST(Region, PolygonFillsByTheWindingRule) {
  // A pentagram: its centre is wound twice, and the winding rule fills it.
  const TPoint star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  const TRegion r = CreatePolygonRgn(star);
  EXPECT_TRUE(r.Contains(10, 10));
  EXPECT_TRUE(r.Contains(10, 3));
  EXPECT_FALSE(r.Contains(1, 1));
  // Two overlapping squares wound the same way in one outline stay filled
  // where they overlap.
  const TPoint twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0},
                          {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
  EXPECT_TRUE(CreatePolygonRgn(twice).Contains(3, 3));
  EXPECT_EQ(CreatePolygonRgn(twice).Area(), 16 + 16 - 4);
}

TEST(Region, PolygonMatchesAPerPixelWindingTestOnRandomOutlines) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> c(-5, 25);
  for (int iteration = 0; iteration < 300; ++iteration) {
    std::vector<TPoint> points(3 + iteration % 6);
    for (auto& p : points) p = {c(rng), c(rng)};
    const TRegion r = CreatePolygonRgn(points);
    ASSERT_TRUE(r.SelfCheck());
    for (int y = -6; y < 27; ++y)
      for (int x = -6; x < 27; ++x) {
        // Winding number of the centre by crossing count: edges crossing the
        // ray to the right of the centre, upward +1, downward -1.
        const double cx = x + 0.5, cy = y + 0.5;
        int winding = 0;
        for (size_t i = 0; i < points.size(); ++i) {
          const TPoint a = points[i], b = points[(i + 1) % points.size()];
          if ((a.Y <= cy) == (b.Y <= cy)) continue;
          const double ix = a.X + (cy - a.Y) * (b.X - a.X) / double(b.Y - a.Y);
          if (ix > cx) winding += b.Y > a.Y ? 1 : -1;
        }
        ASSERT_EQ(r.Contains(x, y), winding != 0)
            << "iteration " << iteration << " pixel " << x << ", " << y;
      }
  }
}

TEST(Region, SetOperations) {
  const TRegion a = CreateRectRgn(0, 0, 6, 6);
  const TRegion b = CreateRectRgn(3, 3, 9, 9);
  EXPECT_EQ((a | b).Area(), 36 + 36 - 9);
  EXPECT_EQ(a & b, CreateRectRgn(3, 3, 6, 6));
  EXPECT_EQ((a ^ b).Area(), 36 + 36 - 18);
  EXPECT_FALSE((a ^ b).Contains(4, 4));
  EXPECT_EQ(CombineRgn(a, b, TCombineMode::Or), a | b);
  EXPECT_TRUE((a ^ a).IsEmpty());
  EXPECT_TRUE((a ^ b).SelfCheck());
}

TEST(Region, ExclusiveOrOfRectangleAndRoundRectangleLeavesTheCorners) {
  // A picture-sized rectangle xor its inscribed ellipse: only what lies
  // outside the ellipse remains.
  const TRegion ring = CreateRectRgn(0, 0, 8, 6) ^ CreateRoundRectRgn(0, 0, 8, 6, 8, 6);
  EXPECT_EQ(Pixels(ring, 8, 6), (std::vector<std::string>{"##....##",  //
                                                          "#......#",  //
                                                          "........",  //
                                                          "........",  //
                                                          "#......#",  //
                                                          "##....##"}));
  // A shape larger than the rectangle adds its outside part.
  const TRegion grown = CreateRectRgn(2, 2, 4, 4) ^ CreateRoundRectRgn(0, 0, 6, 6, 2, 2);
  EXPECT_FALSE(grown.Contains(2, 2));
  EXPECT_TRUE(grown.Contains(1, 1));
}

TEST(Region, FromRectsAndValueSemantics) {
  const TRect rects[] = {{0, 0, 2, 2}, {2, 0, 4, 2}, {5, 5, 5, 9}, {1, 1, 3, 3}};
  TRegion r = TRegion::FromRects(rects);
  EXPECT_TRUE(r.SelfCheck());
  EXPECT_EQ(r.Area(), 8 + 2);
  TRegion copy = r;
  copy.Offset(10, 0);
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_FALSE(copy.Contains(0, 0));
  EXPECT_TRUE(copy.Contains(10, 0));
  TRegion moved = std::move(copy);
  EXPECT_TRUE(moved.Contains(10, 0));
  EXPECT_EQ(r.Bounds(), (TRect{0, 0, 4, 3}));
  EXPECT_EQ(TRegion().Bounds(), TRect{});
}

}  // namespace
}  // namespace vemlo

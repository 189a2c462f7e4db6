/*
 * Checks scaling by a fraction in integers, and the rectangle helpers, on results worked out by
 * hand. The cases sit at the edges: halves, signs, overflow, touching rectangles and a destination
 * that is also a source.
 */
#include <gtest/gtest.h>

#include "raster/MulDiv.h"
#include "raster/Rect.h"

namespace vemlo {
namespace {

struct TMulDivCase {
  int a, b, c, expected;
};

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
  // The product is rounded only after the division: 640 * 33 = 21120, and 21120 / 100 gives 211.
  // Failure is reported as -1, as for 2000000000 * 3 / 2, which exceeds 2147483647.
  const TMulDivCase cases[] = {
      {640, 33, 100, 211},   // 211.2
      {211, 480, 640, 158},  // 158.25
      {3, 50, 100, 2},       // 1.5 rounds up
      {-3, 50, 100, -2},     // -1.5 rounds away from zero
      {3, -50, 100, -2},
      {3, 50, -100, -2},
      {-3, -50, 100, 2},
      {5, 1, 4, 1},  // 1.25
      {7, 1, 4, 2},  // 1.75
      {-7, 1, 4, -2},
      {30, 1, 100, 0},  // 0.3
      {44, 1, 90, 0},   // 0.49
      {45, 1, 90, 1},   // 0.5
      {0, 123, 7, 0},
      {1, 1, 0, -1},  // divisor 0
      {0, 0, 0, -1},
      {2000000000, 2000000000, 2000000000, 2000000000},  // the product needs 64 bits
      {2000000000, 3, 2, -1},                            // result beyond 32 bits
      {-2147483647 - 1, 1, 1, -2147483647 - 1},
  };
  for (const auto& t : cases)
    EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected) << t.a << " * " << t.b << " / " << t.c;
}

TEST(Rect, IntersectGivesTheCommonPartOrAnEmptyRectangle) {
  TRect r;
  EXPECT_TRUE(IntersectRect(r, {0, 0, 10, 10}, {5, -5, 20, 5}));
  EXPECT_EQ(r, (TRect{5, 0, 10, 5}));
  // Filled beforehand, so the check below proves that a miss clears the destination.
  r = {1, 2, 3, 4};
  EXPECT_FALSE(IntersectRect(r, {0, 0, 10, 10}, {10, 0, 20, 10}));  // touching edges only
  EXPECT_EQ(r, TRect{});
  r = {0, 0, 10, 10};
  EXPECT_TRUE(IntersectRect(r, r, {-5, 2, 5, 20}));  // destination aliases a source
  EXPECT_EQ(r, (TRect{0, 2, 5, 10}));
}

TEST(Rect, OffsetAndSet) {
  TRect r;
  SetRect(r, 1, 2, 3, 4);
  EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
  OffsetRect(r, -5, 10);
  EXPECT_EQ(r, (TRect{-4, 12, -2, 14}));
  EXPECT_EQ(NormalizedRect({5, 6, 1, 2}), (TRect{1, 2, 5, 6}));
}

}  // namespace
}  // namespace vemlo

#include <gtest/gtest.h>

#include "effects/ProgressExtents.h"

namespace vemlo {
namespace {

struct TExtentsCase {
  int width, height, step, progress;
  int X, Y, S;
};

TEST(ComputeProgressExtents, LongerSideLeads) {
  const TExtentsCase cases[] = {
      {640, 480, 4, 33, 211, 158, 28},
      {480, 640, 4, 50, 240, 320, 28},  // portrait: the height leads
      {3, 2, 4, 50, 2, 1, 0},           // 1.5 rounds up
      {30, 20, 4, 1, 0, 0, 1},          // early frames of a small picture
      {44, 10, 1, 50, 22, 5, 0},        // S below one half rounds to 0
      {45, 10, 1, 50, 23, 5, 1},
      {12, 12, 4, 50, 6, 6, 1},  // a square takes the width's branch
      {11, 5, 4, 50, 6, 3, 0},
      {1, 1, 4, 99, 1, 1, 0},
      {1920, 1080, 100, 99, 1901, 1069, 2133},
  };
  for (const auto& c : cases) {
    int W, H, X, Y, S;
    ComputeProgressExtents({0, 0, c.width, c.height}, c.step, c.progress, W, H, X, Y, S);
    EXPECT_EQ(W, c.width);
    EXPECT_EQ(H, c.height);
    EXPECT_EQ(X, c.X) << c.width << "x" << c.height << " at " << c.progress;
    EXPECT_EQ(Y, c.Y) << c.width << "x" << c.height << " at " << c.progress;
    EXPECT_EQ(S, c.S) << c.width << "x" << c.height << " step " << c.step;
  }
}

TEST(ComputeProgressExtents, MeasuresTheRectangleNotItsPosition) {
  int W, H, X, Y, S;
  ComputeProgressExtents({10, 20, 650, 500}, 4, 33, W, H, X, Y, S);
  EXPECT_EQ(W, 640);
  EXPECT_EQ(H, 480);
  EXPECT_EQ(X, 211);
  EXPECT_EQ(Y, 158);
}

}  // namespace
}  // namespace vemlo

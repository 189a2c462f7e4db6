// Push and squeeze styles on coordinate pictures: every frame pixel is checked
// against the old or new pixel it should show.

#include <gtest/gtest.h>

#include "effects/EffectTable.h"
#include "tests/support/EffectFrames.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::NewTag;
using test::OldTag;

TPixel Old(int x, int y) {
  return test::Coded(x, y, OldTag);
}
TPixel New(int x, int y) {
  return test::Coded(x, y, NewTag);
}

// Nearest-pixel shrink of m pixels into n: pixel i shows the source pixel
// under its centre.
int Under(int i, int n, int m) {
  return (2 * i + 1) * m / (2 * n);
}

struct TPushCase {
  int style, width, height, progress;
  TPixel (*expected)(int x, int y);
};

TEST(PushEffects, ColumnAndRowMappings) {
  // 100 x 50 at progress 30: X = 30, Y = 15. 50 x 100 at progress 30:
  // Y = 30, X = 15.
  const TPushCase cases[] = {
      {128, 100, 50, 30, [](int x, int y) { return x < 30 ? New(x + 70, y) : Old(x - 30, y); }},
      {129, 100, 50, 30, [](int x, int y) { return x < 70 ? Old(x + 30, y) : New(x - 70, y); }},
      {130, 100, 50, 30,
       [](int x, int y) { return x < 30 ? New(x + 70, y) : Old(Under(x - 30, 70, 100), y); }},
      {131, 100, 50, 30,
       [](int x, int y) { return x < 70 ? Old(Under(x, 70, 100), y) : New(x - 70, y); }},
      {132, 100, 50, 30, [](int x, int y) { return y < 15 ? New(x, y + 35) : Old(x, y - 15); }},
      {133, 100, 50, 30, [](int x, int y) { return y < 35 ? Old(x, y + 15) : New(x, y - 35); }},
      {134, 100, 50, 30,
       [](int x, int y) { return y < 15 ? New(x, y + 35) : Old(x, Under(y - 15, 35, 50)); }},
      {135, 100, 50, 30,
       [](int x, int y) { return y < 35 ? Old(x, Under(y, 35, 50)) : New(x, y - 35); }},
      // A portrait picture pushed sideways by the X derived from Y.
      {128, 50, 100, 30, [](int x, int y) { return x < 15 ? New(x + 35, y) : Old(x - 15, y); }},
      {135, 50, 100, 30,
       [](int x, int y) { return y < 70 ? Old(x, Under(y, 70, 100)) : New(x, y - 70); }},
  };
  for (const auto& c : cases) {
    const TBitmap display =
        test::DrawFrame(c.style, c.width, c.height, test::DefaultStep, c.progress);
    TBitmap expected(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) expected.At(x, y) = c.expected(x, y);
    EXPECT_TRUE(test::SameBitmap(display, expected))
        << "style " << c.style << " on " << c.width << "x" << c.height;
  }
}

TEST(PushEffects, NothingMovesBeforeTheRunHasCovered) {
  // 30 x 20 at progress 1: X = Y = 0, so the frame stays the old picture.
  for (int style = 128; style <= 135; ++style) {
    EXPECT_TRUE(test::SameBitmap(test::DrawFrame(style, 30, 20, test::DefaultStep, 1),
                                 test::CoordinatePicture(30, 20, OldTag)))
        << "style " << style;
  }
}

}  // namespace
}  // namespace vemlo

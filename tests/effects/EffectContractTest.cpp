// Every style against the promises each drawing procedure makes: it draws
// only pixels of the old or the new picture, leaves no clip region selected,
// never touches the new picture and never fails, whatever the picture's shape.

#include <gtest/gtest.h>

#include "effects/EffectTable.h"
#include "effects/Random.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

struct TShape {
  int width, height;
};

class EffectContract : public ::testing::TestWithParam<int> {};

TEST_P(EffectContract, DrawsOnlyOldOrNewPixelsAndLeavesNoClip) {
  const int style = GetParam();
  const TShape shapes[] = {{40, 24}, {24, 40}, {1, 1}, {7, 3}, {3, 70}};
  for (const auto& [w, h] : shapes)
    for (int step : {1, 4, 100})
      for (int progress : {1, 2, 25, 50, 75, 98, 99}) {
        const TBitmap image = test::CoordinatePicture(w, h, 2);
        TBitmap display = test::CoordinatePicture(w, h, 1);
        const TRect R{0, 0, w, h};
        RandomSeed = 0;
        ASSERT_NO_THROW(EffectTable[size_t(style)].Proc(display, image, R, step, progress));
        ASSERT_FALSE(display.Canvas().ClipRegion().has_value()) << "clip left selected";
        ASSERT_TRUE(test::SameBitmap(image, test::CoordinatePicture(w, h, 2)));
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const TPixel p = display.At(x, y);
            ASSERT_TRUE(test::CodedTag(p) == 1 || test::CodedTag(p) == 2)
                << w << "x" << h << " step " << step << " progress " << progress << " pixel (" << x
                << ", " << y << ") is " << test::DescribePixel(p);
            ASSERT_TRUE(test::CodedX(p) < w && test::CodedY(p) < h);
          }
      }
}

INSTANTIATE_TEST_SUITE_P(AllStyles, EffectContract, ::testing::Range(1, EffectCount + 1));

}  // namespace
}  // namespace vemlo

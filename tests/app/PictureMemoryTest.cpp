// The slideshow's memory bound, from the facts of a picture's header: no
// window, no display.

#include <gtest/gtest.h>

#include <cstdint>

#include "app/PictureMemory.h"

namespace vemlo {
namespace {

constexpr uint64_t MiB = uint64_t{1} << 20;

TEST(PictureMemory, APictureIsShownWhenAnyTwoSuchPicturesFitTheLimit) {
  struct TCase {
    const char* What;
    int64_t Width, Height;
    uint64_t FileBytes, DecoderBytes;
    bool Shown;
  };
  const TCase cases[] = {
      {"an embedded picture", 774, 600, 150'000, 0, true},
      {"a 24-megapixel photo", 6000, 4000, 8 * MiB, 0, true},
      {"the same, progressive", 6000, 4000, 8 * MiB, 6 * 6000 * 4000, true},
      {"a 44-megapixel photo", 8100, 5400, 20 * MiB, 0, true},
      {"a 48-megapixel photo", 8000, 6000, 20 * MiB, 0, false},
      {"11500 x 11500 from a few bytes", 11500, 11500, 141, 0, false},
      {"a small picture in a huge file", 10, 10, 900 * MiB, 0, false},
      {"a header that claims 4 billion a side", 0xFFFFFFFFll, 0xFFFFFFFFll, 100, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TGraphicFacts facts{"p.jpg", c.Width, c.Height, c.FileBytes, c.DecoderBytes};
    EXPECT_EQ(PictureMemoryNeed(facts) <= MemoryLimit, c.Shown)
        << PictureMemoryNeed(facts) / MiB << " MiB";
    if (c.Shown) {
      EXPECT_NO_THROW(CheckPictureMemory(facts));
    } else {
      EXPECT_THROW(CheckPictureMemory(facts), EPictureTooLarge);
    }
  }
  // What is counted: six picture-sized bitmaps of one picture next to the
  // decoding of another (its bitmap, file and decoder) stay below the limit.
  const TGraphicFacts largest{"p.bmp", 8100, 5400, 0, 0};
  EXPECT_LE(PictureMemoryNeed(largest), MemoryLimit);
  EXPECT_GE(PictureMemoryNeed(largest), 8 * 8100 * 5400 * 4);
}

}  // namespace
}  // namespace vemlo

// The loader's header readers name a format each and ask the codecs.

#include <gtest/gtest.h>

#include <optional>

#include "framework/PictureHeader.h"
#include "tests/support/HostilePictures.h"

namespace vemlo {
namespace {

using test::TBytes;

TEST(PictureHeader, EachReaderReadsItsFormat) {
  struct TCase {
    const char* What;
    std::optional<TPictureHeader> (*Read)(std::span<const uint8_t>);
    TBytes File;
    int64_t Width, Height;
  };
  const TCase cases[] = {
      {"JPEG", ReadJpegHeader, test::HugeGreyJpeg(), 11500, 11500},
      {"bitmap", ReadBmpHeader, test::Bmp(30, -20, 24, 0, {}, {}), 30, 20},
      {"icon", ReadIcoHeader, test::IconWithPngOf(300, 200), 300, 200},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::optional<TPictureHeader> header = c.Read(c.File);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Width, c.Width);
    EXPECT_EQ(header->Height, c.Height);
    // The other readers do not take the file for theirs.
    for (const auto read : {ReadJpegHeader, ReadBmpHeader, ReadIcoHeader}) {
      if (read != c.Read) {
        EXPECT_FALSE(read(c.File));
      }
    }
  }
}

}  // namespace
}  // namespace vemlo

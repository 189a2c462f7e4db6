#include <gtest/gtest.h>

#include "codecs/CodecError.h"
#include "codecs/IcoDecoder.h"
#include "tests/codecs/CodecTestSupport.h"

namespace vemlo {
namespace {

constexpr TPixel Opaque = 0xFF000000u;

TEST(IcoDecoder, TakesTheLargestImageWhetherBitmapOrPng) {
  for (const auto& [name, size] : {std::pair{"quad-bmp.ico", 32}, std::pair{"quad-png.ico", 256}}) {
    const TBitmap icon = DecodeIco(test::Sample(name));
    ASSERT_EQ(icon.Width(), size) << name;
    ASSERT_EQ(icon.Height(), size) << name;
    const int q = size / 4;  // well inside each quadrant
    EXPECT_EQ(icon.At(q, q), Opaque | PixelFromRGB(255, 0, 0)) << name;
    EXPECT_EQ(icon.At(size - q, q), Opaque | PixelFromRGB(0, 255, 0)) << name;
    EXPECT_EQ(icon.At(q, size - q), Opaque | PixelFromRGB(0, 0, 255)) << name;
    EXPECT_EQ(icon.At(size - q, size - q), Opaque | PixelFromRGB(255, 255, 255)) << name;
  }
}

TEST(IcoDecoder, KeepsTransparency) {
  const TBitmap icon = DecodeIco(test::Sample("alpha.ico"));
  ASSERT_EQ(icon.Width(), 20);
  EXPECT_EQ(icon.At(10, 10), Opaque | PixelFromRGB(255, 0, 0));
  EXPECT_EQ(icon.At(1, 1) >> 24, 0u);
  EXPECT_EQ(icon.At(18, 18) >> 24, 0u);
}

TEST(IcoDecoder, DamagedFilesAreErrors) {
  const std::vector<uint8_t> good = test::Sample("alpha.ico");  // one image: every cut damages it
  for (size_t cut = 0; cut < good.size(); cut += std::max<size_t>(1, good.size() / 97)) {
    const std::vector<uint8_t> prefix(good.begin(), good.begin() + std::ptrdiff_t(cut));
    EXPECT_THROW(DecodeIco(prefix), ECodecError) << "cut at " << cut;
  }
  std::vector<uint8_t> bad = good;
  bad[2] = 2;  // a cursor file, not an icon
  EXPECT_THROW(DecodeIco(bad), ECodecError);
  bad = good;
  bad[6 + 12] = 0xF0;  // the first image's offset far past the end
  bad[6 + 15] = 0x7F;
  EXPECT_THROW(DecodeIco(bad), ECodecError);
}

}  // namespace
}  // namespace vemlo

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

// An icon whose one image is the given PNG file.
std::vector<uint8_t> IconOfPng(const std::vector<uint8_t>& png) {
  std::vector<uint8_t> icon = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
  for (uint32_t v : {uint32_t(png.size()), uint32_t(22)}) {
    for (int i = 0; i < 4; ++i) icon.push_back(uint8_t(v >> (8 * i)));
  }
  icon.insert(icon.end(), png.begin(), png.end());
  return icon;
}

// The ramp at half opacity (ImageMagick stores 50% as 128): colours as they
// are, not blended, and the opacity in the fourth byte.
TEST(IcoDecoder, PngImageKeepsItsOpacity) {
  const TBitmap icon = DecodeIco(IconOfPng(test::Sample("ramp-alpha.png")));
  const TBitmap ramp = test::MakeBitmap(test::Ramp);
  ASSERT_EQ(icon.Width(), ramp.Width());
  ASSERT_EQ(icon.Height(), ramp.Height());
  for (int y = 0; y < ramp.Height(); ++y) {
    for (int x = 0; x < ramp.Width(); ++x) {
      ASSERT_EQ(icon.At(x, y) & 0xFFFFFFu, ramp.At(x, y)) << x << ", " << y;
      ASSERT_NEAR(int(icon.At(x, y) >> 24), 128, 1) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace vemlo

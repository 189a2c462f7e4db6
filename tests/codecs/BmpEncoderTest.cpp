/*
 * Checks EncodeBmp in three ways: a round trip through DecodeBmp over small and empty sizes, the
 * exact bytes of one 3 x 2 picture, and a byte comparison with sample files another tool wrote.
 * Field32 reads header fields straight from the bytes, so the layout checks do not lean on the
 * decoder. The top byte of a pixel has no place in a 24-bit file, so expected pictures have it
 * cleared.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "codecs/BmpDecoder.h"
#include "codecs/BmpEncoder.h"

namespace vemlo {
namespace {

// Reads low byte first. The casts come before the shifts because a byte of 0x80 or more shifted by
// 24 would not fit an int. The caller must make sure at + 3 is inside the data.
uint32_t Field32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
         uint32_t(d[at + 3]) << 24;
}

// Pixels with every byte varied, the unused one included.
TBitmap Noise(int width, int height, uint32_t seed) {
  TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Unsigned arithmetic wraps at 32 bits, so the same seed gives the same picture on each run
      // and a failure can be repeated.
      seed = seed * 1664525u + 1013904223u;
      bitmap.At(x, y) = seed;
    }
  }
  return bitmap;
}

TBitmap WithoutUnusedByte(TBitmap bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.At(x, y) &= 0x00FFFFFF;
  }
  return bitmap;
}

struct TSize {
  int Width;
  int Height;
};

void PrintTo(const TSize& s, std::ostream* os) {
  *os << s.Width << "x" << s.Height;
}

class BmpRoundTripTest : public testing::TestWithParam<TSize> {};

TEST_P(BmpRoundTripTest, DecodesToTheSamePixels) {
  const auto [width, height] = GetParam();
  const TBitmap bitmap = Noise(width, height, uint32_t(width * 131 + height));
  const std::vector<uint8_t> file = EncodeBmp(bitmap);
  // Three bytes per pixel, rounded up to a multiple of 4: width 5 gives 15, then 16; width 0 gives
  // 0, which leaves just the 54 header bytes.
  const uint64_t stride = (uint64_t(width) * 3 + 3) / 4 * 4;
  ASSERT_EQ(file.size(), 54 + stride * uint64_t(height));
  EXPECT_TRUE(test::SamePixels(DecodeBmp(file), WithoutUnusedByte(bitmap)));
}

// The widths cover each padding length: 4 needs 0 bytes, 1 and 5 need 1, 2 needs 2, 3 and 7 need
// 3.
INSTANTIATE_TEST_SUITE_P(Sizes, BmpRoundTripTest,
                         testing::Values(TSize{3, 2}, TSize{5, 1}, TSize{1, 1}, TSize{2, 3},
                                         TSize{4, 3}, TSize{7, 5}, TSize{1, 7}, TSize{0, 0},
                                         TSize{0, 4}, TSize{4, 0}));

TEST(BmpEncoderTest, WritesInfoHeaderBottomUpPaddedRows) {
  TBitmap bitmap(3, 2);
  bitmap.At(0, 0) = PixelFromRGB(1, 2, 3);
  bitmap.At(2, 0) = PixelFromRGB(4, 5, 6);
  // The 0xAB must not reach the file: the bottom row below expects 9, 8, 7 and then the zeros of
  // the untouched middle pixel.
  bitmap.At(0, 1) = PixelFromRGB(7, 8, 9) | 0xAB000000;
  bitmap.At(2, 1) = PixelFromRGB(10, 11, 12);
  const std::vector<uint8_t> f = EncodeBmp(bitmap);
  ASSERT_EQ(f.size(), 54u + 2 * 12);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(Field32(f, 2), f.size());
  EXPECT_EQ(Field32(f, 10), 54u);
  EXPECT_EQ(Field32(f, 14), 40u);
  EXPECT_EQ(Field32(f, 18), 3u);
  EXPECT_EQ(Field32(f, 22), 2u);  // positive: bottom-up
  // Two 16-bit fields read as one: 1 plane in the low half, 24 bits per pixel in the high half.
  EXPECT_EQ(Field32(f, 26), 1u | 24u << 16);
  EXPECT_EQ(Field32(f, 30), 0u);  // BI_RGB
  EXPECT_EQ(Field32(f, 34), 24u);
  // The first row in the file is the bottom one, blue first, padded to 12.
  const std::vector<uint8_t> bottom(f.begin() + 54, f.begin() + 66);
  EXPECT_EQ(bottom, (std::vector<uint8_t>{9, 8, 7, 0, 0, 0, 12, 11, 10, 0, 0, 0}));
  const std::vector<uint8_t> top(f.begin() + 66, f.end());
  EXPECT_EQ(top, (std::vector<uint8_t>{3, 2, 1, 0, 0, 0, 6, 5, 4, 0, 0, 0}));
}

// ImageMagick's BMP3 writer and this one store the same pixel bytes.
TEST(BmpEncoderTest, PixelBytesMatchImageMagicks) {
  for (const auto& [file, pattern] :
       {std::pair{"quad-24.bmp", &test::Quad}, std::pair{"ramp-24.bmp", &test::Ramp}}) {
    const std::vector<uint8_t> theirs = test::Sample(file);
    // A sample that cannot be read comes back empty, so this has to stop the test before the
    // iterators below step past the end.
    ASSERT_GT(theirs.size(), 54u);
    const std::vector<uint8_t> ours = EncodeBmp(test::MakeBitmap(*pattern));
    ASSERT_EQ(Field32(theirs, 10), 54u) << file;
    EXPECT_EQ(std::vector<uint8_t>(ours.begin() + 54, ours.end()),
              std::vector<uint8_t>(theirs.begin() + 54, theirs.end()))
        << file;
    // Sizes, planes, bits and compression.
    EXPECT_EQ(std::vector<uint8_t>(ours.begin() + 14, ours.begin() + 34),
              std::vector<uint8_t>(theirs.begin() + 14, theirs.begin() + 34))
        << file;
  }
}

}  // namespace
}  // namespace vemlo

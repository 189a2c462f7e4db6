#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "codecs/BmpDecoder.h"
#include "codecs/CodecError.h"

namespace vemlo {
namespace {

using test::TBmpBuilder;

uint32_t Field32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
         uint32_t(d[at + 3]) << 24;
}
uint32_t Field16(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8;
}

// The ECodecError text decoding raises, or "" when it decodes.
std::string DecodeError(const std::vector<uint8_t>& data) {
  try {
    DecodeBmp(data);
    return "";
  } catch (const ECodecError& e) {
    return e.what();
  }
}

TBitmap Pixels(int width, int height, std::initializer_list<TPixel> pixels) {
  TBitmap bitmap(width, height);
  std::copy(pixels.begin(), pixels.end(), bitmap.Pixels());
  return bitmap;
}

constexpr TPixel K = PixelFromRGB(0, 0, 0);
constexpr TPixel W = PixelFromRGB(255, 255, 255);
constexpr TPixel R = PixelFromRGB(255, 0, 0);
constexpr TPixel G = PixelFromRGB(0, 255, 0);
constexpr TPixel B = PixelFromRGB(0, 0, 255);

// --- Files ImageMagick made -------------------------------------------------

struct TBmpSample {
  const char* File;
  const test::TPattern* Pattern;
  uint32_t HeaderSize;
  uint32_t BitCount;
  uint32_t Compression;
  uint32_t RedMask;  // checked when not 0
};

void PrintTo(const TBmpSample& s, std::ostream* os) {
  *os << s.File;
}

class BmpSampleTest : public testing::TestWithParam<TBmpSample> {};

TEST_P(BmpSampleTest, DecodesKnownPictureExactly) {
  const TBmpSample& s = GetParam();
  const std::vector<uint8_t> data = test::Sample(s.File);
  ASSERT_GT(data.size(), 26u);
  // The sample is the variant this case is about.
  ASSERT_EQ(Field32(data, 14), s.HeaderSize);
  if (s.HeaderSize == 12) {
    ASSERT_EQ(Field16(data, 24), s.BitCount);
  } else {
    ASSERT_EQ(Field16(data, 28), s.BitCount);
    ASSERT_EQ(Field32(data, 30), s.Compression);
    if (s.RedMask != 0) {
      ASSERT_EQ(Field32(data, 54), s.RedMask);
    }
  }
  EXPECT_TRUE(test::SamePixels(DecodeBmp(data), test::MakeBitmap(*s.Pattern)));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, BmpSampleTest,
    testing::Values(TBmpSample{"bits-1.bmp", &test::Bits, 40, 1, 0, 0},
                    TBmpSample{"bits-core-1.bmp", &test::Bits, 12, 1, 0, 0},
                    TBmpSample{"quad-4.bmp", &test::Quad, 40, 4, 0, 0},
                    TBmpSample{"quad-v5-4.bmp", &test::Quad, 124, 4, 0, 0},
                    TBmpSample{"quad-core-4.bmp", &test::Quad, 12, 4, 0, 0},
                    TBmpSample{"tiny4-4.bmp", &test::Tiny4, 40, 4, 0, 0},
                    TBmpSample{"ramp-8.bmp", &test::Ramp, 40, 8, 0, 0},
                    TBmpSample{"ramp-core-8.bmp", &test::Ramp, 12, 8, 0, 0},
                    TBmpSample{"quad-rle8.bmp", &test::Quad, 40, 8, 1, 0},
                    TBmpSample{"ramp-rle8.bmp", &test::Ramp, 40, 8, 1, 0},
                    TBmpSample{"quad-565.bmp", &test::Quad, 124, 16, 3, 0xF800},
                    TBmpSample{"quad-555.bmp", &test::Quad, 124, 16, 3, 0x7C00},
                    TBmpSample{"quad-4444.bmp", &test::Quad, 124, 16, 3, 0x0F00},
                    TBmpSample{"quad-1555.bmp", &test::Quad, 124, 16, 3, 0x7C00},
                    TBmpSample{"quad-24.bmp", &test::Quad, 40, 24, 0, 0},
                    TBmpSample{"ramp-24.bmp", &test::Ramp, 40, 24, 0, 0},
                    TBmpSample{"quad-core-24.bmp", &test::Quad, 12, 24, 0, 0},
                    TBmpSample{"quad-32.bmp", &test::Quad, 124, 32, 3, 0xFF0000}));

// --- Handmade files ---------------------------------------------------------

class BmpDataFileTest : public testing::TestWithParam<test::TFileName> {};

TBitmap ExpectedFor(const std::string& file) {
  if (file == "rle4-delta.bmp") {
    // Top row first: stored rows 3, 2, 1, 0. Unwritten pixels are black,
    // palette entry 0 (white) is never used.
    return Pixels(8, 4, {R, G, B, R, G, K, K, K,  //
                         K, K, K, B, B, B, B, B,  //
                         K, K, K, K, K, K, K, K,  //
                         R, G, R, G, B, R, G, K});
  }
  if (file == "topdown-24.bmp") {
    return Pixels(3, 2, {R, G, B, W, K, PixelFromRGB(128, 64, 32)});
  }
  // v4-topdown-bitfields32.bmp: 10-bit channels.
  return Pixels(2, 2, {R, PixelFromRGB(0, 128, 0), B, PixelFromRGB(85, 85, 85)});
}

TEST_P(BmpDataFileTest, DecodesAsDescribed) {
  const char* file = GetParam().Name;
  EXPECT_TRUE(test::SamePixels(DecodeBmp(test::DataFile(file)), ExpectedFor(file)));
}

INSTANTIATE_TEST_SUITE_P(Handmade, BmpDataFileTest,
                         testing::Values("rle4-delta.bmp", "topdown-24.bmp",
                                         "v4-topdown-bitfields32.bmp"));

// --- Variants built here ----------------------------------------------------

struct TVariant {
  const char* Name;
  std::vector<uint8_t> File;
  TBitmap Expected;
};

TBmpBuilder Bmp(int width, int height, int bits) {
  TBmpBuilder b;
  b.Width = width;
  b.Height = height;
  b.BitCount = uint16_t(bits);
  return b;
}

std::vector<TVariant> Variants() {
  std::vector<TVariant> v;
  {
    // 16 bits without masks: 5-5-5, the top bit unused. 5-bit 16 is 132.
    TBmpBuilder b = Bmp(3, 1, 16);
    b.Pixels = test::PaddedRows({{0xFF, 0xFF, 0x00, 0x7C, 0x00, 0x02}});
    v.push_back({"Default555", b.Build(), Pixels(3, 1, {W, R, PixelFromRGB(0, 132, 0)})});
  }
  {
    // 32 bits without masks: blue, green, red, and a fourth byte dropped.
    TBmpBuilder b = Bmp(2, 1, 32);
    b.Pixels = {0x10, 0x20, 0x30, 0xFF, 0x01, 0x02, 0x03, 0x80};
    v.push_back({"Default888", b.Build(),
                 Pixels(2, 1, {PixelFromRGB(0x30, 0x20, 0x10), PixelFromRGB(3, 2, 1)})});
  }
  {
    // 40-byte header, BI_BITFIELDS: the masks follow the header.
    TBmpBuilder b = Bmp(2, 2, 16);
    b.Compression = 3;
    b.Masks = {0xF800, 0x07E0, 0x001F};
    // Bottom row first: blue, (6-bit 32 = 130 green); then red, white.
    b.Pixels = test::PaddedRows({{0x1F, 0x00, 0x00, 0x04}, {0x00, 0xF8, 0xFF, 0xFF}});
    v.push_back({"Info565", b.Build(), Pixels(2, 2, {R, W, B, PixelFromRGB(0, 130, 0)})});
  }
  {
    // 40-byte header, BI_ALPHABITFIELDS: four masks follow the header.
    TBmpBuilder b = Bmp(1, 1, 32);
    b.Compression = 6;
    b.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};  // red in the low byte
    b.Pixels = {0x11, 0x22, 0x33, 0x44};
    v.push_back({"InfoAlphaBitfields", b.Build(), Pixels(1, 1, {PixelFromRGB(0x11, 0x22, 0x33)})});
  }
  {
    TBmpBuilder b = Bmp(1, 1, 16);
    b.HeaderSize = 52;
    b.Compression = 3;
    b.Masks = {0x001F, 0x03E0, 0x7C00};  // red and blue swapped
    b.Pixels = {0x1F, 0x00, 0, 0};
    v.push_back({"V2Header", b.Build(), Pixels(1, 1, {R})});
  }
  {
    TBmpBuilder b = Bmp(1, 1, 32);
    b.HeaderSize = 56;
    b.Compression = 3;
    b.Masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
    b.Pixels = {0x99, 0x01, 0x02, 0x03};
    v.push_back({"V3Header", b.Build(), Pixels(1, 1, {PixelFromRGB(1, 2, 3)})});
  }
  {
    // V4 with BI_RGB: the masks in the header do not count.
    TBmpBuilder b = Bmp(1, 1, 16);
    b.HeaderSize = 108;
    b.Masks = {0x001F, 0x03E0, 0x7C00};
    b.Pixels = {0x00, 0x7C, 0, 0};
    v.push_back({"V4HeaderRgbIgnoresMasks", b.Build(), Pixels(1, 1, {R})});
  }
  {
    // 2 bits per pixel: four pixels a byte, first in the high bits.
    TBmpBuilder b = Bmp(5, 1, 2);
    b.Palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    b.Pixels = test::PaddedRows({{0b00011011, 0b01000000}});
    v.push_back({"TwoBits", b.Build(), Pixels(5, 1, {K, R, G, B, R})});
  }
  {
    // Two palette entries (biClrUsed 2); index 5 lies beyond them.
    TBmpBuilder b = Bmp(3, 1, 8);
    b.ColorsUsed = 2;
    b.Palette = {{255, 0, 0}, {0, 255, 0}};
    b.Pixels = test::PaddedRows({{1, 5, 0}});
    v.push_back({"IndexBeyondPalette", b.Build(), Pixels(3, 1, {G, K, R})});
  }
  {
    // biClrUsed 0 means 2 entries for 1 bit, but the pixel data starts after
    // the first: the second is missing, so black.
    TBmpBuilder b = Bmp(2, 1, 1);
    b.Palette = {{0, 0, 255}, {255, 255, 255}};
    b.PixelOffset = 14 + 40 + 4;
    b.Pixels = {0b01000000, 0, 0, 0};
    std::vector<uint8_t> file = b.Build();
    file.erase(file.begin() + 58, file.begin() + 62);  // the second entry
    v.push_back({"PaletteCutByOffset", file, Pixels(2, 1, {B, K})});
  }
  {
    TBmpBuilder b = Bmp(3, -2, 4);  // top-down, odd width
    b.Palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    b.Pixels = test::PaddedRows({{0x12, 0x00}, {0x21, 0x10}});
    v.push_back({"TopDownFourBits", b.Build(), Pixels(3, 2, {R, B, K, B, R, R})});
  }
  {
    // RLE8 stored top-down; ends after the last row without end of bitmap.
    TBmpBuilder b = Bmp(3, -2, 8);
    b.Compression = 1;
    b.Palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    b.Pixels = {3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 0};
    v.push_back({"TopDownRle8WithoutEnd", b.Build(), Pixels(3, 2, {R, R, R, B, R, B})});
  }
  {
    // RLE8 ending early: the rest stays black.
    TBmpBuilder b = Bmp(3, 2, 8);
    b.Compression = 1;
    b.Palette = {{0, 0, 0}, {255, 0, 0}};
    b.Pixels = {2, 1, 0, 1};
    v.push_back({"Rle8EarlyEnd", b.Build(), Pixels(3, 2, {K, K, K, R, R, K})});
  }
  {
    // RLE8 runs and literals past the right edge: the excess is dropped.
    TBmpBuilder b = Bmp(3, 2, 8);
    b.Compression = 1;
    b.Palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    b.Pixels = {2, 1, 0, 3, 2, 2, 2, 0, 0, 0, 0, 4, 1, 2, 1, 2, 5, 2, 0, 1};
    v.push_back({"RlePastRowEndDropped", b.Build(), Pixels(3, 2, {R, B, R, R, R, B})});
  }
  {
    // A delta past the right edge, then pixels there (dropped), then the
    // next row; a delta to just past the last row ends the picture.
    TBmpBuilder b = Bmp(3, 2, 8);
    b.Compression = 1;
    b.Palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    b.Pixels = {1, 2, 0, 2, 9, 0, 2, 1, 0, 0, 0, 2, 2, 0, 1, 1, 0, 2, 0, 1, 0, 1};
    v.push_back({"RleDeltaPastRowEnd", b.Build(), Pixels(3, 2, {K, K, R, B, K, K})});
  }
  {
    // RLE4 runs alternate the two nibbles; a literal of odd length.
    TBmpBuilder b = Bmp(6, 1, 4);
    b.Compression = 2;
    b.Palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    b.Pixels = {3, 0x12, 0, 3, 0x12, 0x30, 0, 1};
    v.push_back({"Rle4", b.Build(), Pixels(6, 1, {R, G, R, R, G, B})});
  }
  {
    TBmpBuilder b = Bmp(0, 0, 24);
    v.push_back({"Empty", b.Build(), TBitmap(0, 0)});
  }
  {
    TBmpBuilder b = Bmp(0, 3, 24);
    v.push_back({"NoColumns", b.Build(), TBitmap(0, 3)});
  }
  {
    TBmpBuilder b = Bmp(4, 0, 8);
    b.Palette = {{1, 2, 3}};
    v.push_back({"NoRows", b.Build(), TBitmap(4, 0)});
  }
  return v;
}

void PrintTo(const TVariant& v, std::ostream* os) {
  *os << v.Name;
}

class BmpVariantTest : public testing::TestWithParam<TVariant> {};

TEST_P(BmpVariantTest, DecodesExactly) {
  EXPECT_TRUE(test::SamePixels(DecodeBmp(GetParam().File), GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Built, BmpVariantTest, testing::ValuesIn(Variants()));

// --- Channel scaling ----------------------------------------------------------

class BmpMaskWidthTest : public testing::TestWithParam<int> {};

// Each value v of an n-bit channel becomes the nearest integer to
// v * 255 / (2^n - 1) (never a tie: the numerator is odd times odd).
TEST_P(BmpMaskWidthTest, ScalesToNearestEightBitValue) {
  const int bits = GetParam();
  const uint64_t max = (uint64_t{1} << bits) - 1;
  const int shift = 32 - bits;  // the red channel at the top of the pixel
  std::vector<uint64_t> values = {0, 1, max / 3, max / 2, max / 2 + 1, max - 1, max};
  if (bits <= 10) {
    values.clear();
    for (uint64_t v = 0; v <= max; ++v) values.push_back(v);
  }
  TBmpBuilder b = Bmp(int(values.size()), 1, 32);
  b.Compression = 3;
  b.Masks = {uint32_t(max << shift), 0, 0};
  for (uint64_t v : values) {
    const uint32_t pixel = uint32_t(v << shift);
    for (int i = 0; i < 4; ++i) b.Pixels.push_back(uint8_t(pixel >> (8 * i)));
  }
  const TBitmap bitmap = DecodeBmp(b.Build());
  ASSERT_EQ(bitmap.Width(), int(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    const long expected = std::lround(double(values[i]) * 255.0 / double(max));
    ASSERT_EQ(bitmap.At(int(i), 0), PixelFromRGB(uint8_t(expected), 0, 0))
        << bits << "-bit value " << values[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, BmpMaskWidthTest,
                         testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 24, 31,
                                         32));

TEST(BmpDecoderTest, MidRangeFiveAndSixBitValues) {
  // The quad samples cover 5-bit 31 -> 255 through real files; this pins
  // values from the middle of the 5- and 6-bit ranges.
  TBmpBuilder b = Bmp(2, 1, 16);
  b.Compression = 3;
  b.Masks = {0xF800, 0x07E0, 0x001F};
  b.Pixels = {0x10, 0x80, 0x1F, 0x04};  // (16, 0, 16) and (0, 32, 31)
  EXPECT_TRUE(test::SamePixels(
      DecodeBmp(b.Build()), Pixels(2, 1, {PixelFromRGB(132, 0, 132), PixelFromRGB(0, 130, 255)})));
}

// --- Damaged data -----------------------------------------------------------

struct TDamage {
  std::string Name;
  std::vector<uint8_t> File;
  const char* Error;  // a part of the message
};

std::vector<uint8_t> Changed(std::vector<uint8_t> file, size_t at, std::vector<uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), file.begin() + long(at));
  return file;
}

std::vector<TDamage> Damages() {
  const auto rgb = [](int width, int height) {
    TBmpBuilder b = Bmp(width, height, 24);
    b.Pixels.assign(size_t((width * 3 + 3) / 4 * 4) * size_t(std::abs(height)), 0);
    return b;
  };
  const auto rle8 = [](std::vector<uint8_t> data) {
    TBmpBuilder b = Bmp(4, 2, 8);
    b.Compression = 1;
    b.Palette = {{255, 0, 0}};
    b.Pixels = std::move(data);
    return b.Build();
  };
  const std::vector<uint8_t> good = rgb(2, 2).Build();
  std::vector<TDamage> d;
  d.push_back({"Empty", {}, "Not a BMP file"});
  d.push_back({"OneByte", {'B'}, "Not a BMP file"});
  d.push_back({"OtherMagic", Changed(good, 0, {'B', 'A'}), "Not a BMP file"});
  d.push_back({"CutInFileHeader", {good.begin(), good.begin() + 10}, "cut short in its header"});
  d.push_back({"CutInInfoHeader", {good.begin(), good.begin() + 40}, "cut short in its header"});
  d.push_back({"HeaderSizeZero", Changed(good, 14, {0, 0, 0, 0}), "header size 0 is invalid"});
  d.push_back({"HeaderSizeHuge", Changed(good, 14, {0xFF, 0xFF, 0xFF, 0xFF}), "is invalid"});
  d.push_back({"Os2Header", Changed(good, 14, {64, 0, 0, 0}), "OS/2 2.x"});
  {
    TBmpBuilder b = rgb(2, 2);
    b.Width = 40000;
    d.push_back({"Width40000", b.Build(), "40000 x 2 is too large"});
  }
  {
    TBmpBuilder b = rgb(2, 2);
    b.Width = b.Height = 20000;
    d.push_back({"Over512MiB", b.Build(), "20000 x 20000 is too large"});
  }
  {
    TBmpBuilder b = rgb(2, 2);
    b.Height = INT32_MIN;
    d.push_back({"HeightMostNegative", b.Build(), "2 x 2147483648 is too large"});
  }
  {
    TBmpBuilder b = rgb(2, 2);
    b.Width = -2;
    d.push_back({"NegativeWidth", b.Build(), "-2 x 2 is invalid"});
  }
  {
    TBmpBuilder b = rgb(2, 2);
    b.HeaderSize = 12;
    b.Width = 40000;
    d.push_back({"CoreWidth40000", b.Build(), "40000 x 2 is too large"});
  }
  for (int bits : {0, 3, 7, 48}) {
    TBmpBuilder b = rgb(2, 2);
    b.BitCount = uint16_t(bits);
    d.push_back({"Bits" + std::to_string(bits), b.Build(), "bits per pixel is invalid"});
  }
  {
    TBmpBuilder b = rgb(2, 2);
    b.HeaderSize = 12;
    b.BitCount = 16;
    d.push_back({"CoreSixteenBits", b.Build(), "16 bits per pixel is invalid"});
  }
  {
    TBmpBuilder b = Bmp(2, 2, 4);
    b.Compression = 1;
    d.push_back({"Rle8WithFourBits", b.Build(), "invalid for RLE8"});
    b.BitCount = 8;
    b.Compression = 2;
    d.push_back({"Rle4WithEightBits", b.Build(), "invalid for RLE4"});
  }
  {
    TBmpBuilder b = rgb(2, 2);
    b.Compression = 3;
    b.Masks = {0xFF0000, 0xFF00, 0xFF};
    d.push_back({"BitfieldsWith24Bits", b.Build(), "invalid for colour masks"});
  }
  for (auto [compression, error] : {std::pair{4u, "embedded JPEG"}, std::pair{5u, "embedded PNG"},
                                    std::pair{11u, "compression 11 is not supported"}}) {
    TBmpBuilder b = rgb(2, 2);
    b.Compression = compression;
    d.push_back({"Compression" + std::to_string(compression), b.Build(), error});
  }
  {
    TBmpBuilder b = Bmp(1, 1, 16);
    b.Compression = 3;
    b.Masks = {0x0F0F, 0x00F0, 0};
    b.Pixels = {0, 0, 0, 0};
    d.push_back({"MaskWithGap", b.Build(), "red mask 0x00000F0F is not one run of bits"});
    b.Masks = {0xF800, 0x7E0, 0x10000};
    d.push_back({"MaskPastSixteenBits", b.Build(), "blue mask 0x00010000 does not fit"});
  }
  {
    TBmpBuilder b = Bmp(1, 1, 16);
    b.Compression = 3;
    b.Masks = {0xF800, 0x7E0, 0x1F};
    std::vector<uint8_t> file = b.Build();
    d.push_back({"CutInMasks", {file.begin(), file.begin() + 60}, "cut short in its colour masks"});
  }
  d.push_back({"OffsetPastEnd", Changed(good, 10, {0xFF, 0xFF, 0xFF, 0x7F}), "past the end"});
  d.push_back({"OffsetInHeader", Changed(good, 10, {20, 0, 0, 0}), "inside the headers"});
  d.push_back({"OffsetZero", Changed(good, 10, {0, 0, 0, 0}), "inside the headers"});
  d.push_back({"OffsetLeavesTooLittle", Changed(good, 10, {56, 0, 0, 0}), "cut short"});
  d.push_back({"PixelsShortByOne", {good.begin(), good.end() - 1}, "16 bytes needed, 15 present"});
  {
    TBmpBuilder b = Bmp(2, 2, 8);
    b.ColorsUsed = 257;
    d.push_back({"Palette257For8Bits", b.Build(), "palette of 257 colours is too large"});
    b.ColorsUsed = 0xFFFFFFFF;
    d.push_back({"PaletteAbsurd", b.Build(), "palette of 4294967295 colours"});
    b.BitCount = 1;
    b.ColorsUsed = 3;
    d.push_back({"Palette3For1Bit", b.Build(), "palette of 3 colours is too large"});
  }
  // RLE on a 4 x 2 picture.
  d.push_back({"RleRunPastPicture", rle8({0, 0, 0, 0, 1, 0, 0, 1}), "runs past the last row"});
  d.push_back({"RleLiteralPastPicture", rle8({0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1}),
               "runs past the last row"});
  d.push_back({"RleEndOfLinePastPicture", rle8({0, 0, 0, 0, 0, 0, 0, 1}), "past the last row"});
  d.push_back({"RleDeltaPastPicture", rle8({0, 2, 0, 3, 0, 1}),
               "delta moves past the last row, to stored row 3"});
  d.push_back({"RleCutInDelta", rle8({0, 2, 1}), "cut short in a delta"});
  d.push_back({"RleCutInLiteral", rle8({0, 4, 0, 0}), "cut short in a run of literal"});
  d.push_back({"RleCutBeforeLastRow", rle8({4, 0, 0, 0}), "cut short at stored row 1"});
  d.push_back({"RleNoData", rle8({}), "cut short at stored row 0"});
  d.push_back({"RleOddByte", rle8({4}), "cut short at stored row 0"});
  return d;
}

void PrintTo(const TDamage& d, std::ostream* os) {
  *os << d.Name;
}

class BmpDamageTest : public testing::TestWithParam<TDamage> {};

TEST_P(BmpDamageTest, RaisesCodecError) {
  const std::string error = DecodeError(GetParam().File);
  EXPECT_NE(error, "") << "decoded";
  EXPECT_NE(error.find(GetParam().Error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BmpDamageTest, testing::ValuesIn(Damages()));

// A stream of n bytes can set at most n / 2 runs of 255 pixels; a picture
// larger than that is refused, whatever its escapes skip. At the bound the
// picture decodes, all black where the stream skipped.
TEST(BmpDecoderTest, RleStreamBoundsItsPictureSize) {
  struct TCase {
    int Width, Height;
    std::vector<uint8_t> Stream;
    bool Decodes;
  };
  const std::vector<TCase> cases = {
      {255, 1, {0, 1}, true},  // end of bitmap alone: 255 pixels at most
      {256, 1, {0, 1}, false},
      {85, 3, {0, 1}, true},                             // 255 pixels in three rows
      {510, 2, {255, 1, 0, 0, 0, 2, 0, 1, 0, 1}, true},  // a run, end of line, delta, end
      {1000, 2, {255, 1, 0, 0, 0, 2, 0, 1, 0, 1}, false},
  };
  for (const TCase& c : cases) {
    TBmpBuilder b = Bmp(c.Width, c.Height, 8);
    b.Compression = 1;
    b.Palette = {{255, 0, 0}, {0, 0, 255}};
    b.Pixels = c.Stream;
    const std::string error = DecodeError(b.Build());
    const std::string label = std::to_string(c.Width) + " x " + std::to_string(c.Height);
    if (c.Decodes) {
      EXPECT_EQ(error, "") << label;
    } else {
      EXPECT_EQ(error, "BMP picture size " + label + " is more than the file can hold: its " +
                           std::to_string(c.Stream.size()) + " bytes of RLE data can set at most " +
                           std::to_string(c.Stream.size() / 2 * 255) + " pixels")
          << label;
    }
  }
  TBmpBuilder b = Bmp(510, 2, 8);
  b.Compression = 1;
  b.Palette = {{255, 0, 0}, {0, 0, 255}};
  b.Pixels = {255, 1, 0, 0, 0, 2, 0, 1, 0, 1};
  const TBitmap bitmap = DecodeBmp(b.Build());
  EXPECT_EQ(bitmap.At(0, 1), B);  // stored row 0 is the bottom row
  EXPECT_EQ(bitmap.At(254, 1), B);
  EXPECT_EQ(bitmap.At(255, 1), K);  // past the run
  EXPECT_EQ(bitmap.At(0, 0), K);    // the row the escapes skipped
}

// Every prefix of an uncompressed file lacks some of its pixels.
class BmpPrefixTest : public testing::TestWithParam<test::TFileName> {};

TEST_P(BmpPrefixTest, EveryPrefixIsAnError) {
  const std::vector<uint8_t> data = test::Sample(GetParam().Name);
  ASSERT_FALSE(data.empty());
  ASSERT_EQ(DecodeError(data), "");
  for (size_t length = 0; length < data.size(); ++length) {
    // An exact copy, so that the sanitizer sees a read past its end.
    const std::vector<uint8_t> prefix(data.begin(), data.begin() + long(length));
    ASSERT_NE(DecodeError(prefix), "") << "prefix of " << length << " decoded";
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, BmpPrefixTest,
                         testing::Values("bits-1.bmp", "bits-core-1.bmp", "quad-4.bmp",
                                         "quad-v5-4.bmp", "tiny4-4.bmp", "ramp-8.bmp",
                                         "quad-565.bmp", "ramp-24.bmp", "quad-core-24.bmp",
                                         "quad-32.bmp"));

// RLE data may end without its end of bitmap escape once every row is done:
// a prefix either fails or is that complete picture.
TEST(BmpDecoderTest, EveryRlePrefixIsAnErrorOrTheWholePicture) {
  for (const char* file : {"quad-rle8.bmp", "ramp-rle8.bmp"}) {
    const std::vector<uint8_t> data = test::Sample(file);
    ASSERT_FALSE(data.empty());
    const TBitmap whole = DecodeBmp(data);
    size_t decodedPrefixes = 0;
    for (size_t length = 0; length < data.size(); ++length) {
      const std::vector<uint8_t> prefix(data.begin(), data.begin() + long(length));
      if (DecodeError(prefix) != "") continue;
      ++decodedPrefixes;
      EXPECT_GE(length + 2, data.size()) << file << ": prefix of " << length;
      EXPECT_TRUE(test::SamePixels(DecodeBmp(prefix), whole)) << file << ": " << length;
    }
    EXPECT_LE(decodedPrefixes, 2u) << file;
  }
  const std::vector<uint8_t> rle4 = test::DataFile("rle4-delta.bmp");
  ASSERT_FALSE(rle4.empty());
  for (size_t length = 0; length < rle4.size(); ++length) {
    // Its last row ends early, so only the end of bitmap escape completes it.
    EXPECT_NE(DecodeError({rle4.begin(), rle4.begin() + long(length)}), "") << length;
  }
}

// Any value in any header byte either decodes or raises ECodecError, and a
// picture that decodes is within the size limits.
TEST(BmpDecoderTest, MutatedHeadersDecodeOrRaise) {
  for (const char* file : {"quad-4.bmp", "quad-565.bmp", "quad-rle8.bmp", "quad-core-4.bmp"}) {
    const std::vector<uint8_t> data = test::Sample(file);
    ASSERT_GT(data.size(), 200u);
    int decoded = 0, refused = 0;
    for (size_t at = 0; at < 140; ++at) {
      for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFF, data[at] + 1}) {
        std::vector<uint8_t> mutated = data;
        mutated[at] = uint8_t(value);
        try {
          const TBitmap bitmap = DecodeBmp(mutated);
          ASSERT_LE(bitmap.Width(), 32767);
          ASSERT_LE(bitmap.Height(), 32767);
          ++decoded;
        } catch (const ECodecError&) {
          ++refused;
        }
      }
    }
    EXPECT_GT(decoded, 0) << file;
    EXPECT_GT(refused, 0) << file;
  }
}

}  // namespace
}  // namespace vemlo

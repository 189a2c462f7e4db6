/*
 * Checks PNG encoding and decoding against each other, against libpng's own simplified reader and
 * against sample files of known patterns. Generated bitmaps go through EncodePng and come back
 * through both readers, so a mistake shared by encoder and decoder cannot hide. The remaining
 * tests take a good file and cut it, damage it, patch its size or add chunks, then look at the
 * error text or the pixels. The fixed offsets used throughout rest on the PNG layout: an 8-byte
 * signature, then an IHDR chunk of 25 bytes ending at 33.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <ostream>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "codecs/CodecError.h"
#include "codecs/PngDecoder.h"
#include "codecs/PngEncoder.h"

namespace vemlo {
namespace {

// An empty string means that the data decoded; otherwise this is the text of the ECodecError.
std::string DecodeError(const std::vector<uint8_t>& data) {
  try {
    DecodePng(data);
    return "";
  } catch (const ECodecError& e) {
    return e.what();
  }
}

// Reads a PNG with libpng's simplified reader, not with the code under test.
TBitmap ReadWithLibpng(const std::vector<uint8_t>& data) {
  png_image image{};
  // libpng checks this field when reading begins, so it must be set first, on a structure that is
  // otherwise zero.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    ADD_FAILURE() << "libpng: " << image.message;
    return {};
  }
  // The format is chosen after the header is read and before the buffer is sized, because
  // PNG_IMAGE_SIZE multiplies the picture's sides by the channels of this format.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for rows without padding, which is why pixel i starts at byte 3 * i
  // below.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng: " << image.message;
    png_image_free(&image);
    return {};
  }
  TBitmap bitmap(int(image.width), int(image.height));
  for (size_t i = 0; i < size_t(image.width) * image.height; ++i) {
    bitmap.Pixels()[i] = PixelFromRGB(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  }
  return bitmap;
}

// Fills a bitmap from a generator seeded by the size alone, so a failing case gives the same
// pixels on the next run. The arithmetic is unsigned and wraps, and the mask leaves the unused top
// byte zero.
TBitmap Noise(int width, int height) {
  TBitmap bitmap(width, height);
  uint32_t seed = uint32_t(width * 7919 + height);
  for (int i = 0; i < width * height; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bitmap.Pixels()[i] = seed & 0x00FFFFFF;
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

class PngRoundTripTest : public testing::TestWithParam<TSize> {};

TEST_P(PngRoundTripTest, LibpngAndDecodePngReadWhatWasWritten) {
  const TBitmap bitmap = Noise(GetParam().Width, GetParam().Height);
  const std::vector<uint8_t> file = EncodePng(bitmap);
  // The whole IHDR chunk must be there before its bytes are read by index. Its data starts at 16
  // with two 4-byte sides, which puts the bit depth at 24 and the colour type at 25.
  ASSERT_GT(file.size(), 33u);
  EXPECT_EQ(file[24], 8);  // IHDR bit depth
  EXPECT_EQ(file[25], 2);  // IHDR colour type: RGB
  EXPECT_TRUE(test::SamePixels(ReadWithLibpng(file), bitmap));
  EXPECT_TRUE(test::SamePixels(DecodePng(file), bitmap));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTripTest,
                         testing::Values(TSize{1, 1}, TSize{3, 2}, TSize{5, 1}, TSize{1, 5},
                                         TSize{64, 33}));

TEST(PngEncoderTest, DropsTheUnusedByte) {
  TBitmap bitmap = test::MakeBitmap(test::Ramp);
  // Sets the byte above the three colours to a value that is not zero; the file must still read
  // back as the plain pattern.
  for (int i = 0; i < bitmap.Width() * bitmap.Height(); ++i) bitmap.Pixels()[i] |= 0xC3000000;
  EXPECT_TRUE(test::SamePixels(ReadWithLibpng(EncodePng(bitmap)), test::MakeBitmap(test::Ramp)));
}

class PngEmptyTest : public testing::TestWithParam<TSize> {};

TEST_P(PngEmptyTest, CannotBeEncoded) {
  const auto [width, height] = GetParam();
  try {
    EncodePng(TBitmap(width, height));
    FAIL() << "encoded";
  } catch (const ECodecError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot hold a " + std::to_string(width) + " x " +
                                         std::to_string(height) + " picture"),
              std::string::npos)
        << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngEmptyTest,
                         testing::Values(TSize{0, 0}, TSize{0, 3}, TSize{3, 0}));

// ColourType holds the number from the PNG header: 0 gray, 2 RGB, 3 palette, 6 RGB with alpha.
struct TPngSample {
  const char* File;
  const test::TPattern* Pattern;
  uint8_t ColourType;
  uint8_t BitDepth;
  bool Interlaced;
};

void PrintTo(const TPngSample& s, std::ostream* os) {
  *os << s.File;
}

class PngSampleTest : public testing::TestWithParam<TPngSample> {};

TEST_P(PngSampleTest, DecodesKnownPictureExactly) {
  const TPngSample& s = GetParam();
  const std::vector<uint8_t> data = test::Sample(s.File);
  ASSERT_GT(data.size(), 33u);
  // The header is checked first, so a sample that was regenerated in another form fails here
  // instead of quietly testing the wrong decoding path. Byte 28 is the interlace method.
  EXPECT_EQ(data[24], s.BitDepth);
  EXPECT_EQ(data[25], s.ColourType);
  EXPECT_EQ(data[28], s.Interlaced ? 1 : 0);
  EXPECT_TRUE(test::SamePixels(DecodePng(data), test::MakeBitmap(*s.Pattern)));
}

INSTANTIATE_TEST_SUITE_P(Samples, PngSampleTest,
                         testing::Values(TPngSample{"quad-palette.png", &test::Quad, 3, 8, false},
                                         TPngSample{"quad.png", &test::Quad, 3, 2, false},
                                         TPngSample{"grays-gray.png", &test::Grays, 0, 8, false},
                                         TPngSample{"grays.png", &test::Grays, 0, 2, false},
                                         TPngSample{"ramp-rgb.png", &test::Ramp, 2, 8, false},
                                         TPngSample{"ramp-rgb16.png", &test::Ramp, 2, 16, false},
                                         TPngSample{"ramp-interlaced.png", &test::Ramp, 2, 8, true},
                                         // Alpha is dropped, not blended.
                                         TPngSample{"ramp-alpha.png", &test::Ramp, 6, 8, false}));

TEST(PngDecoderTest, EveryPrefixIsAnError) {
  for (const std::vector<uint8_t>& data :
       {EncodePng(test::MakeBitmap(test::Ramp)), test::Sample("quad-palette.png"),
        test::Sample("ramp-interlaced.png")}) {
    ASSERT_GT(data.size(), 50u);
    // The whole file must decode, or the errors for its prefixes would prove nothing.
    ASSERT_EQ(DecodeError(data), "");
    for (size_t length = 0; length < data.size(); ++length) {
      const std::string error = DecodeError({data.begin(), data.begin() + long(length)});
      ASSERT_NE(error, "") << "prefix of " << length << " decoded";
      // With fewer than 8 bytes the signature is incomplete and the message is a different one;
      // from 8 on the error must be libpng's. The prefix of exactly 8 bytes, a signature with no
      // chunks, belongs to the second kind.
      if (length >= 8) {
        ASSERT_EQ(error.rfind("PNG error: ", 0), 0u) << length << ": " << error;
      }
    }
  }
}

TEST(PngDecoderTest, NotPngData) {
  for (const std::vector<uint8_t>& data :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{0x89, 'P', 'N'},
        test::Sample("quad-24.bmp")}) {
    EXPECT_EQ(DecodeError(data), "Not a PNG file: it does not start with the PNG signature");
  }
}

TEST(PngDecoderTest, DamagedChunkIsLibpngsError) {
  std::vector<uint8_t> data = EncodePng(test::MakeBitmap(test::Quad));
  data[40] ^= 0x55;  // inside IDAT (IHDR ends at 33)
  const std::string error = DecodeError(data);
  EXPECT_EQ(error.rfind("PNG error: ", 0), 0u) << error;
}

// Returns a copy of a PNG whose header claims another size. The sides are big-endian at 16 and 20:
// 40000 is written as 0, 0, 0x9C, 0x40. The checksum at 29 is renewed as well, since otherwise the
// file would fail for its CRC and never reach the size checks.
std::vector<uint8_t> WithSize(std::vector<uint8_t> data, uint32_t width, uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    data[16 + i] = uint8_t(width >> (24 - 8 * i));
    data[20 + i] = uint8_t(height >> (24 - 8 * i));
  }
  const uint32_t crc = test::PngCrc(data.data() + 12, 17);  // "IHDR" and its data
  for (int i = 0; i < 4; ++i) data[29 + i] = uint8_t(crc >> (24 - 8 * i));
  return data;
}

TEST(PngDecoderTest, HugePicturesAreRefusedBeforeDecoding) {
  const std::vector<uint8_t> small = EncodePng(test::MakeBitmap(test::Quad));
  // A real 40000 x 1 file, and sizes claimed by a patched header.
  const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
      {EncodePng(TBitmap(40000, 1)), "PNG picture size 40000 x 1 is too large"},
      {WithSize(small, 1, 40000), "PNG picture size 1 x 40000 is too large"},
      {WithSize(small, 20000, 20000), "PNG picture size 20000 x 20000 is too large"},
      // Within the limits, but 8000 rows of 24001 bytes need 186,055 bytes
      // of deflate data at the very least.
      {WithSize(small, 8000, 8000),
       "PNG picture size 8000 x 8000 is more than the file can hold: its rows need at least "
       "186055 bytes"},
  };
  for (const auto& [data, message] : cases) {
    const std::string error = DecodeError(data);
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
  // A patched file that decodes shows that the refusals above come from the sizes and not from a
  // broken header.
  EXPECT_EQ(DecodeError(WithSize(small, 32, 32)), "");  // the patching itself is sound
}

// A black picture is the best case of deflate, close to its 1032 to 1, so the
// check of the pixel data against the picture's size must let it through.
TEST(PngDecoderTest, BlackPictureNearDeflatesBestRatioDecodes) {
  const std::vector<uint8_t> data = EncodePng(TBitmap(4096, 2048));
  // Each row has a filter byte and 3 bytes a pixel: 2048 * 12289 = 25,167,872. At 1032 to 1 that
  // is about 24,400 bytes, and the assertion below keeps the file under twice that.
  const uint64_t rawBytes = 2048 * (1 + 4096 * 3);
  // The case is about a file near the limit.
  EXPECT_LT(data.size(), 2 * rawBytes / MaxDeflateRatio);
  const TBitmap bitmap = DecodePng(data);
  ASSERT_EQ(bitmap.Width(), 4096);
  ASSERT_EQ(bitmap.Height(), 2048);
  // The last pixel depends on the end of the compressed data having been read.
  EXPECT_EQ(bitmap.At(4095, 2047), PixelFromRGB(0, 0, 0));
}

// Builds one chunk: a big-endian length, the type, the body and a CRC. The length counts the body
// alone, while the CRC covers type and body, hence the 4 bytes skipped. A body longer than 255
// bytes would get a wrong length.
std::vector<uint8_t> Chunk(const char* type, const std::string& body) {
  // Bodies here are short: the length fits in its last byte.
  const std::string bytes = std::string(3, '\0') + char(body.size()) + type + body;
  std::vector<uint8_t> chunk(bytes.begin(), bytes.end());
  const uint32_t crc = test::PngCrc(chunk.data() + 4, chunk.size() - 4);
  for (int i = 0; i < 4; ++i) chunk.push_back(uint8_t(crc >> (24 - 8 * i)));
  return chunk;
}

// Text, profiles and unknown chunks are not read at all (libpng would
// allocate a text chunk's claimed length before reading it); the picture is
// the same with them.
TEST(PngDecoderTest, AncillaryChunksAreSkipped) {
  const std::vector<uint8_t> plain = EncodePng(test::MakeBitmap(test::Quad));
  std::vector<uint8_t> withChunks = plain;
  std::vector<uint8_t> extra;
  // The text has a zero byte in the middle, so its length, 7 + 1 + 5 = 13, is given; without it
  // the string would end after "Comment".
  for (const auto& chunk : {Chunk("tEXt", std::string("Comment\0hello", 13)),
                            Chunk("vmLo", "private data"), Chunk("gAMA", std::string(4, '\1'))}) {
    extra.insert(extra.end(), chunk.begin(), chunk.end());
  }
  withChunks.insert(withChunks.begin() + 33, extra.begin(), extra.end());  // after IHDR
  EXPECT_TRUE(test::SamePixels(DecodePng(withChunks), DecodePng(plain)));
}

}  // namespace
}  // namespace vemlo

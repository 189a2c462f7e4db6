// What picture headers say before decoding, against what the decoders then
// make of the same files.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codecs/BmpDecoder.h"
#include "codecs/IcoDecoder.h"
#include "codecs/JpegDecoder.h"
#include "framework/PictureHeader.h"
#include "tests/support/HostilePictures.h"

namespace vemlo {
namespace {

using test::TBytes;

TEST(PictureHeader, ReadsTheSizeTheDecoderWouldAllocate) {
  struct TCase {
    const char* What;
    std::optional<TPictureHeader> (*Read)(std::span<const uint8_t>);
    TBytes File;
    int64_t Width, Height;
  };
  const TCase cases[] = {
      {"JPEG", ReadJpegHeader, test::HugeGreyJpeg(), 11500, 11500},
      {"RLE bitmap", ReadBmpHeader, test::HugeRleBmp(), 11500, 11500},
      {"bitmap without pixels", ReadBmpHeader, test::HugeBmpWithoutPixels(), 11400, 11400},
      {"top-down bitmap", ReadBmpHeader, test::Bmp(30, -20, 24, 0, {}, {}), 30, 20},
      {"icon with a PNG", ReadIcoHeader, test::IconWithPngOf(30000, 20000), 30000, 20000},
      {"icon with a bitmap", ReadIcoHeader, test::IconWithBitmapOf(16000, 9000), 16000, 9000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::optional<TPictureHeader> header = c.Read(c.File);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Width, c.Width);
    EXPECT_EQ(header->Height, c.Height);
  }
}

TEST(PictureHeader, AgreesWithTheDecodersOnSmallPictures) {
  const TBytes jpeg = test::Jpeg(0xC0, 21, 13, {{1, 0x22}, {2, 0x11}, {3, 0x11}}, 3);
  const TBitmap decoded = DecodeJpeg(jpeg);
  const auto header = ReadJpegHeader(jpeg);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->Width, decoded.Width());
  EXPECT_EQ(header->Height, decoded.Height());

  const TBytes bmp = test::Bmp(3, -2, 24, 0, {}, TBytes(2 * 12, 0x80));
  const auto bmpHeader = ReadBmpHeader(bmp);
  ASSERT_TRUE(bmpHeader);
  EXPECT_EQ(bmpHeader->Width, DecodeBmp(bmp).Width());
  EXPECT_EQ(bmpHeader->Height, DecodeBmp(bmp).Height());
}

TEST(PictureHeader, CountsLibjpegsCoefficientBufferForJpegsInSeveralScans) {
  // 16 x 16 at 4:2:0: four luminance blocks and one of each colour, 128
  // bytes a block.
  struct TCase {
    const char* What;
    uint8_t Frame;
    unsigned ScanComponents;
    uint64_t DecoderBytes;
  };
  const TCase cases[] = {
      {"baseline, one scan of every component", 0xC0, 3, 0},
      {"baseline, one scan a component", 0xC0, 1, 6 * 128},
      {"progressive", 0xC2, 3, 6 * 128},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const auto header = ReadJpegHeader(
        test::Jpeg(c.Frame, 16, 16, {{1, 0x22}, {2, 0x11}, {3, 0x11}}, c.ScanComponents));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->DecoderBytes, c.DecoderBytes);
  }
}

TEST(PictureHeader, PassesOverBytesBetweenMarkersAsLibjpegDoes) {
  TBytes jpeg = test::HugeGreyJpeg();
  // Garbage and fill bytes after the start marker.
  jpeg.insert(jpeg.begin() + 2, {0x12, 0x34, 0xFF, 0x00, 0xFF, 0xFF});
  const auto header = ReadJpegHeader(jpeg);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->Width, 11500);
}

TEST(PictureHeader, GivesUpOnWhatItCannotRead) {
  const TBytes cases[] = {
      {},
      {0xFF, 0xD8, 0xFF, 0xD9},  // no frame
      {0xFF, 0xD8, 0xFF, 0xC0, 0x00},
      {'B', 'M', 1, 2, 3},
      {0, 0, 1, 0, 0, 0},  // an icon without images
  };
  for (const TBytes& bytes : cases) {
    EXPECT_FALSE(ReadJpegHeader(bytes));
    EXPECT_FALSE(ReadBmpHeader(bytes));
    EXPECT_FALSE(ReadIcoHeader(bytes));
  }
}

}  // namespace
}  // namespace vemlo

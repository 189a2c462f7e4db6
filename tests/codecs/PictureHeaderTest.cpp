// What picture headers say before decoding, against what the decoders then
// make of the same files.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CodecTestSupport.h"
#include "codecs/BmpDecoder.h"
#include "codecs/IcoDecoder.h"
#include "codecs/JpegDecoder.h"
#include "codecs/JpegEncoder.h"
#include "codecs/PictureFile.h"
#include "codecs/PictureHeader.h"
#include "tests/support/HostilePictures.h"

namespace vemlo {
namespace {

using test::TBytes;

// A JPEG that its EXIF orientation turns is held twice while it is turned:
// the header counts the turned copy as the decoder's memory.
TEST(PictureHeader, ATurnedJpegCountsItsTurnedCopy) {
  TBytes jpeg = EncodeJpeg(TBitmap(40, 30), 90);
  const auto plain = ReadPictureHeader(TPictureFormat::Jpeg, jpeg);
  ASSERT_TRUE(plain);
  // The segment's length, 34, counts its own two bytes but not the two marker bytes before it, so
  // the array has 36 bytes. Adding or removing bytes means changing that number too.
  const uint8_t exif[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0,    'M', 'M',
                          0,    42,   0, 0,  0,   8,   0,   1,   1, 0x12, 0,   3,
                          0,    0,    0, 1,  0,   6,   0,   0,   0, 0,    0,   0};
  // Offset 2 is just behind the two-byte start marker, which has to stay first in the file.
  jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
  const auto turned = ReadPictureHeader(TPictureFormat::Jpeg, jpeg);
  ASSERT_TRUE(turned);
  // The header gives the size as stored, 40 x 30, not the size after turning; the decoded picture
  // below is 30 wide.
  EXPECT_EQ(turned->Width, 40);
  EXPECT_EQ(turned->Height, 30);
  // The turned copy has 4 bytes a pixel: 40 * 30 * 4 = 4800 bytes on top of what the same file
  // needs without the EXIF segment.
  EXPECT_EQ(turned->DecoderBytes, plain->DecoderBytes + 40 * 30 * 4);
  EXPECT_EQ(DecodePicture(TPictureFormat::Jpeg, jpeg).Width(), 30);  // and it is turned
}

// Only headers are read here and nothing is decoded, so the files can claim pictures far larger
// than the data they carry.
TEST(PictureHeader, ReadsTheSizeTheDecoderWouldAllocate) {
  struct TCase {
    const char* What;
    TPictureFormat Format;
    TBytes File;
    int64_t Width, Height;
  };
  // The negative height of the top-down bitmap is reported as a positive 20. The icons' sizes must
  // come from the image inside, because an icon's directory has just one byte for each side. 30000
  // x 20000 is beyond what CheckPictureSize accepts, yet it is reported: judging the size is not
  // the header reader's task.
  const TCase cases[] = {
      {"JPEG", TPictureFormat::Jpeg, test::HugeGreyJpeg(), 11500, 11500},
      {"RLE bitmap", TPictureFormat::Bmp, test::HugeRleBmp(), 11500, 11500},
      {"bitmap without pixels", TPictureFormat::Bmp, test::HugeBmpWithoutPixels(), 11400, 11400},
      {"top-down bitmap", TPictureFormat::Bmp, test::Bmp(30, -20, 24, 0, {}, {}), 30, 20},
      {"icon with a PNG", TPictureFormat::Ico, test::IconWithPngOf(30000, 20000), 30000, 20000},
      {"icon with a bitmap", TPictureFormat::Ico, test::IconWithBitmapOf(16000, 9000), 16000, 9000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::optional<TPictureHeader> header = ReadPictureHeader(c.Format, c.File);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Width, c.Width);
    EXPECT_EQ(header->Height, c.Height);
  }
}

TEST(PictureHeader, AgreesWithTheDecodersOnSmallPictures) {
  // With 2 x 2 sampling a JPEG is coded in units of 16 x 16 pixels, so 21 x 13 is stored as 32 x
  // 16. The header must give the real size, not the padded one.
  const TBytes jpeg = test::Jpeg(0xC0, 21, 13, {{1, 0x22}, {2, 0x11}, {3, 0x11}}, 3);
  const TBitmap decoded = DecodeJpeg(jpeg);
  const auto header = ReadPictureHeader(TPictureFormat::Jpeg, jpeg);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->Width, decoded.Width());
  EXPECT_EQ(header->Height, decoded.Height());

  // Three pixels of 3 bytes make 9, padded to a row of 12; two rows make the 24 bytes. The height
  // is negative again, this time with pixels the decoder can read.
  const TBytes bmp = test::Bmp(3, -2, 24, 0, {}, TBytes(2 * 12, 0x80));
  const auto bmpHeader = ReadPictureHeader(TPictureFormat::Bmp, bmp);
  ASSERT_TRUE(bmpHeader);
  EXPECT_EQ(bmpHeader->Width, DecodeBmp(bmp).Width());
  EXPECT_EQ(bmpHeader->Height, DecodeBmp(bmp).Height());
}

// Files ImageMagick wrote, among them icons of several images, where the
// header must look at the image the decoder picks.
TEST(PictureHeader, AgreesWithTheDecodersOnSampleFiles) {
  struct TCase {
    const char* Sample;
    TPictureFormat Format;
  };
  const TCase cases[] = {
      {"quad-progressive.jpg", TPictureFormat::Jpeg}, {"quad-rle8.bmp", TPictureFormat::Bmp},
      {"ramp-rgb.png", TPictureFormat::Png},          {"quad-bmp.ico", TPictureFormat::Ico},
      {"quad-png.ico", TPictureFormat::Ico},          {"alpha.ico", TPictureFormat::Ico},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sample);
    const TBytes file = test::Sample(c.Sample);
    const auto header = ReadPictureHeader(c.Format, file);
    ASSERT_TRUE(header);
    const TBitmap decoded = DecodePicture(c.Format, file);
    EXPECT_EQ(header->Width, decoded.Width());
    EXPECT_EQ(header->Height, decoded.Height());
  }
}

TEST(PictureHeader, LeavesAMetafilesSizeToItsParser) {
  // An empty result for a valid metafile is part of the contract: callers must get its size from
  // ParseMetafile.
  EXPECT_FALSE(ReadPictureHeader(TPictureFormat::Metafile, test::DataFile("lo-drawing.emf")));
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
  // A single baseline scan can be decoded as it is read and needs no buffer. Separate scans need
  // the coefficients of the whole picture kept until the last one, and so does a progressive frame
  // even when its scan has every component: (4 + 1 + 1) * 128 = 768 bytes.
  const TCase cases[] = {
      {"baseline, one scan of every component", 0xC0, 3, 0},
      {"baseline, one scan a component", 0xC0, 1, 6 * 128},
      {"progressive", 0xC2, 3, 6 * 128},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const auto header = ReadPictureHeader(
        TPictureFormat::Jpeg,
        test::Jpeg(c.Frame, 16, 16, {{1, 0x22}, {2, 0x11}, {3, 0x11}}, c.ScanComponents));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->DecoderBytes, c.DecoderBytes);
  }
}

TEST(PictureHeader, PassesOverBytesBetweenMarkersAsLibjpegDoes) {
  TBytes jpeg = test::HugeGreyJpeg();
  // Garbage and fill bytes after the start marker.
  jpeg.insert(jpeg.begin() + 2, {0x12, 0x34, 0xFF, 0x00, 0xFF, 0xFF});
  const auto header = ReadPictureHeader(TPictureFormat::Jpeg, jpeg);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->Width, 11500);
}

TEST(PictureHeader, GivesUpOnWhatItCannotRead) {
  // Each input is tried with each of the four formats, so a reader also meets bytes of another
  // kind, and short input must give an empty result instead of a read past the end.
  const TBytes cases[] = {
      {},
      {0xFF, 0xD8, 0xFF, 0xD9},  // no frame
      {0xFF, 0xD8, 0xFF, 0xC0, 0x00},
      {'B', 'M', 1, 2, 3},
      {0, 0, 1, 0, 0, 0},  // an icon without images
  };
  for (const TBytes& bytes : cases) {
    for (const TPictureFormat format :
         {TPictureFormat::Jpeg, TPictureFormat::Bmp, TPictureFormat::Png, TPictureFormat::Ico}) {
      EXPECT_FALSE(ReadPictureHeader(format, bytes)) << int(format);
    }
  }
}

}  // namespace
}  // namespace vemlo

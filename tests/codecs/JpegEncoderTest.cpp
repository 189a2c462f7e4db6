/*
 * Encodes generated bitmaps in memory and checks the bytes from three sides: decoded back to
 * pixels, read as a raw frame header, and refused with an error. The round trip relies on
 * DecodeJpeg, so a failure there can come from either direction. The header test avoids the
 * decoder by finding the SOF segment itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "CodecTestSupport.h"
#include "codecs/CodecError.h"
#include "codecs/JpegDecoder.h"
#include "codecs/JpegEncoder.h"

namespace vemlo {
namespace {

// Smooth ramps, which JPEG keeps close at a high quality; an odd size, so the
// last blocks are partial.
TBitmap Ramps(int width, int height) {
  // Both sides must be at least 2, since the ramps divide by side - 1. Blue stays in range while x
  // + y is at most 200; at 37 x 21 it falls to 144.
  TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.At(x, y) = PixelFromRGB(uint8_t(x * 255 / (width - 1)),
                                     uint8_t(y * 255 / (height - 1)), uint8_t(200 - x - y));
    }
  }
  return bitmap;
}

// The frame header's segment: the bytes after the first SOFn marker.
std::vector<uint8_t> FrameSegment(const std::vector<uint8_t>& file, uint8_t* marker) {
  // Starts past the two SOI bytes. With no match the result is empty and *marker keeps the
  // caller's value.
  for (size_t at = 2; at + 4 < file.size(); ++at) {
    if (file[at] == 0xFF && file[at + 1] >= 0xC0 && file[at + 1] <= 0xC3) {
      *marker = file[at + 1];
      // Big-endian, and it counts its own two bytes, so the returned segment begins with them.
      const size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
      return std::vector<uint8_t>(
          file.begin() + std::ptrdiff_t(at + 2),
          file.begin() + std::ptrdiff_t(std::min(at + 2 + length, file.size())));
    }
  }
  return {};
}

TEST(JpegEncoder, DecodesBackToNearlyTheSamePixels) {
  const TBitmap bitmap = Ramps(37, 21);
  const std::vector<uint8_t> file = EncodeJpeg(bitmap, 95);
  ASSERT_GE(file.size(), 4u);
  EXPECT_EQ(file[0], 0xFF);
  EXPECT_EQ(file[1], 0xD8);
  EXPECT_TRUE(test::NearPixels(DecodeJpeg(file), bitmap, 6, [](int, int) { return true; }));
}

TEST(JpegEncoder, WritesOneBaselineScanInFullColourResolution) {
  const std::vector<uint8_t> file = EncodeJpeg(Ramps(16, 16), 90);
  uint8_t marker = 0;
  const std::vector<uint8_t> frame = FrameSegment(file, &marker);
  // Length field, fixed fields, then three bytes a component: 17 in all. Being fatal, it keeps the
  // indexing below in bounds.
  ASSERT_EQ(frame.size(), 2u + 6u + 3u * 3u);
  EXPECT_EQ(marker, 0xC0);  // baseline
  EXPECT_EQ(frame[2], 8);   // bits a sample
  EXPECT_EQ(frame[7], 3);   // components
  // Sampling factors sit at 9, 12 and 15; 0x11 is 1 x 1, so chroma is not subsampled.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(frame[9 + c * 3], 0x11) << "component " << c;
}

TEST(JpegEncoder, RaisesLibjpegsErrorWithItsCodeAndText) {
  struct TCase {
    int Width, Height;
    int Code;
    const char* Text;
  };
  const TCase cases[] = {
      {0, 0, JERR_EMPTY_IMAGE, "Empty JPEG image"},
      {70000, 1, JERR_IMAGE_TOO_BIG, "Maximum supported image dimension is 65500 pixels"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    try {
      EncodeJpeg(TBitmap(c.Width, c.Height), 90);
      // Reached only when encoding succeeds; the failure is not fatal, so the next case still
      // runs.
      ADD_FAILURE() << "no error";
    } catch (const ECodecError& e) {
      const std::string prefix = "JPEG error #" + std::to_string(c.Code) + ": ";
      EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.Text), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vemlo

#pragma once

// For the tests of the decoders that keep alpha (WebP, GIF, TIFF): the
// reference decodes make-samples.sh writes as PAM files, comparisons that
// look at alpha, and a watch on what a library prints.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/CodecError.h"
#include "raster/Bitmap.h"

namespace vemlo::test {

// A pixel with its opacity in the fourth byte.
constexpr TPixel PixelFromRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return PixelFromRGB(r, g, b) | TPixel(a) << 24;
}
constexpr uint8_t PixelAlpha(TPixel p) {
  return uint8_t(p >> 24);
}

// A PAM file (P7) of 8-bit samples, gray or RGB with or without alpha, as
// ImageMagick and dwebp write them; opaque where it has no alpha. A file it
// cannot read fails the test and gives an empty bitmap.
TBitmap ReadPam(const std::vector<uint8_t>& data);

// The reference decode of a sample: make-samples.sh's NAME.pam.
TBitmap ReferenceOf(std::string_view sample);

// Same size; alpha within alphaTolerance everywhere, and red, green and blue
// within colourTolerance wherever the expected pixel is not fully
// transparent (a transparent pixel's colour means nothing).
testing::AssertionResult NearRgba(const TBitmap& actual, const TBitmap& expected,
                                  int colourTolerance, int alphaTolerance = 0);

// Sends what the process writes to its standard error (file descriptor 2)
// to a file of its own while it lives.
class TStderrCapture {
 public:
  TStderrCapture();
  ~TStderrCapture();
  TStderrCapture(const TStderrCapture&) = delete;
  TStderrCapture& operator=(const TStderrCapture&) = delete;

  // Everything written so far.
  std::string Text() const;

 private:
  int FSaved = -1;
  int FFile = -1;
};

// The text of the ECodecError decode raises for data, "" when it decodes.
template <typename TDecode>
std::string DecodeErrorOf(TDecode decode, const std::vector<uint8_t>& data) {
  try {
    decode(data);
    return "";
  } catch (const ECodecError& e) {
    return e.what();
  }
}

}  // namespace vemlo::test

/*
 * Reads reference pictures, compares bitmaps with a tolerance and catches what is printed to
 * standard error. ReferenceOf loads a sample's PAM file and hands it to ReadPam. When ReadPam has
 * to refuse a file its result is empty, and NearRgba does not accept an empty expected bitmap as a
 * match. TStderrCapture works apart from these, by swapping descriptor 2 for a temporary file.
 */
#include "AlphaTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "CodecTestSupport.h"

namespace vemlo::test {

TBitmap ReadPam(const std::vector<uint8_t>& data) {
  const std::string text(data.begin(), data.end());
  const size_t headerEnd = text.find("ENDHDR\n");
  if (text.rfind("P7\n", 0) != 0 || headerEnd == std::string::npos) {
    ADD_FAILURE() << "not a PAM file";
    return {};
  }
  std::istringstream header(text.substr(3, headerEnd - 3));
  int width = 0, height = 0, depth = 0, maxValue = 0;
  std::string key, value, type;
  while (header >> key >> value) {
    if (key == "WIDTH") width = std::stoi(value);
    if (key == "HEIGHT") height = std::stoi(value);
    if (key == "DEPTH") depth = std::stoi(value);
    if (key == "MAXVAL") maxValue = std::stoi(value);
    if (key == "TUPLTYPE") type = value;
  }
  static const char* const Types[] = {"GRAYSCALE", "GRAYSCALE_ALPHA", "RGB", "RGB_ALPHA"};
  // 7 is the length of ENDHDR and its line feed; the samples start right after it.
  const size_t start = headerEnd + 7;
  // ImageMagick writes a two-colour picture as BLACKANDWHITE, of 0 and 255.
  if (type == "BLACKANDWHITE") type = "GRAYSCALE";
  // The order matters: depth is known to be 1 to 4 before it indexes Types, and width and height
  // to be positive before they are turned into size_t.
  if (maxValue != 255 || depth < 1 || depth > 4 || type != Types[depth - 1] || width <= 0 ||
      height <= 0 || data.size() - start != size_t(width) * size_t(height) * size_t(depth)) {
    ADD_FAILURE() << "PAM file of " << width << " x " << height << " x " << depth << " " << type
                  << " samples up to " << maxValue << " in " << data.size() - start
                  << " bytes: not one this reader takes";
    return {};
  }
  TBitmap bitmap(width, height);
  const uint8_t* in = data.data() + start;
  const bool gray = depth <= 2, alpha = depth == 2 || depth == 4;
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i, in += depth) {
    const uint8_t r = in[0], g = gray ? in[0] : in[1], b = gray ? in[0] : in[2];
    // Alpha is the last sample of a pixel: in[1] at depth 2, in[3] at depth 4.
    bitmap.Pixels()[i] = PixelFromRGBA(r, g, b, alpha ? in[depth - 1] : 255);
  }
  return bitmap;
}

TBitmap ReferenceOf(std::string_view sample) {
  return ReadPam(Sample(std::string(sample) + ".pam"));
}

testing::AssertionResult NearRgba(const TBitmap& actual, const TBitmap& expected,
                                  int colourTolerance, int alphaTolerance) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return testing::AssertionFailure()
           << "size " << actual.Width() << " x " << actual.Height() << ", expected "
           << expected.Width() << " x " << expected.Height();
  }
  // Two empty bitmaps of one size would otherwise pass the loops without a single comparison.
  if (expected.Empty()) return testing::AssertionFailure() << "no pixels to compare";
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      const TPixel a = actual.At(x, y), e = expected.At(x, y);
      const int alphaOff = std::abs(PixelAlpha(a) - PixelAlpha(e));
      const int colourOff = PixelAlpha(e) == 0 ? 0
                                               : std::max({std::abs(PixelRed(a) - PixelRed(e)),
                                                           std::abs(PixelGreen(a) - PixelGreen(e)),
                                                           std::abs(PixelBlue(a) - PixelBlue(e))});
      if (alphaOff > alphaTolerance || colourOff > colourTolerance) {
        return testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << PixelText(a) << ", expected "
               << PixelText(e) << " within " << colourTolerance << " (alpha within "
               << alphaTolerance << ")";
      }
    }
  }
  return testing::AssertionSuccess();
}

TStderrCapture::TStderrCapture() {
  char path[] = "/tmp/vemlo-stderr-XXXXXX";
  // mkstemp writes the name into path, which must therefore be a writable array. The name is
  // unlinked at once, and the file lives on until its last descriptor is closed.
  FFile = ::mkstemp(path);
  if (FFile < 0) throw std::runtime_error("mkstemp failed");
  ::unlink(path);
  // Text already buffered belongs to the old target, so it goes out before descriptor 2 is
  // switched.
  std::fflush(stderr);
  FSaved = ::dup(2);
  ::dup2(FFile, 2);
}

TStderrCapture::~TStderrCapture() {
  std::fflush(stderr);
  ::dup2(FSaved, 2);
  ::close(FSaved);
  ::close(FFile);
}

std::string TStderrCapture::Text() const {
  std::fflush(stderr);
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    // pread takes its own offset. FFile and descriptor 2 share one file position, so a plain read
    // would move the place where the next output is written.
    const ssize_t got = ::pread(FFile, buffer, sizeof buffer, at);
    if (got <= 0) return text;
    text.append(buffer, size_t(got));
    at += got;
  }
}

}  // namespace vemlo::test

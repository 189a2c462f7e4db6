#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "raster/Bitmap.h"

namespace vemlo::test {

// The folder make-samples.sh filled (the CTest fixture passes it in
// VEMLO_CODEC_SAMPLES), and the handmade files in tests/data/codecs.
std::filesystem::path SamplesDir();
std::filesystem::path DataDir();

// Whole files, read here without the code under test. A missing file fails
// the test that asked for it.
std::vector<uint8_t> ReadTestFile(const std::filesystem::path& path);
std::vector<uint8_t> Sample(std::string_view name);
std::vector<uint8_t> DataFile(std::string_view name);

// A file name as a test parameter, shown without quotes in test names.
struct TFileName {
  TFileName(const char* name) : Name(name) {}  // NOLINT: converts from a literal on purpose
  const char* Name;
};
inline void PrintTo(const TFileName& file, std::ostream* os) {
  *os << file.Name;
}

// The known pictures make-samples.sh draws (see the comment there).
struct TPattern {
  const char* Name;
  int Width;
  int Height;
  TPixel (*Pixel)(int x, int y);
};
extern const TPattern Quad;
extern const TPattern Grays;
extern const TPattern Ramp;
extern const TPattern Tiny4;
extern const TPattern Bits;
TBitmap MakeBitmap(const TPattern& pattern);

std::string PixelText(TPixel pixel);

// Same size and every pixel equal, all four bytes.
testing::AssertionResult SamePixels(const TBitmap& actual, const TBitmap& expected);

// Same size, and every pixel for which use(x, y) holds within tolerance per
// channel.
template <typename TUse>
testing::AssertionResult NearPixels(const TBitmap& actual, const TBitmap& expected, int tolerance,
                                    TUse use) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return testing::AssertionFailure()
           << "size " << actual.Width() << " x " << actual.Height() << ", expected "
           << expected.Width() << " x " << expected.Height();
  }
  int compared = 0;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (!use(x, y)) continue;
      ++compared;
      const TPixel a = actual.At(x, y), e = expected.At(x, y);
      const int d =
          std::max({std::abs(PixelRed(a) - PixelRed(e)), std::abs(PixelGreen(a) - PixelGreen(e)),
                    std::abs(PixelBlue(a) - PixelBlue(e))});
      if (d > tolerance) {
        return testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << PixelText(a) << ", expected "
               << PixelText(e) << " within " << tolerance;
      }
    }
  }
  if (compared == 0) return testing::AssertionFailure() << "no pixel was compared";
  return testing::AssertionSuccess();
}

// A fresh folder, removed with everything in it at the end of the scope.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::filesystem::path& Path() const { return FPath; }
  std::filesystem::path operator/(std::string_view name) const { return FPath / name; }
  // The names of the entries in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path FPath;
};

void WriteTestFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Builds BMP files field by field, for variants and damage no tool makes.
struct TBmpBuilder {
  uint32_t HeaderSize = 40;  // 12 writes the OS/2 core header
  int32_t Width = 1;
  int32_t Height = 1;
  uint16_t BitCount = 24;
  uint32_t Compression = 0;
  uint32_t ColorsUsed = 0;
  // Inside headers of 52 bytes and more; after a 40-byte header otherwise.
  std::vector<uint32_t> Masks;
  std::vector<std::array<uint8_t, 3>> Palette;  // red, green, blue
  std::vector<uint8_t> Pixels;
  std::optional<uint32_t> PixelOffset;  // default: right after the palette

  std::vector<uint8_t> Build() const;
};

// Rows of bytes, each padded with zeros to a multiple of 4.
std::vector<uint8_t> PaddedRows(const std::vector<std::vector<uint8_t>>& rows);

// A JPEG made with libjpeg from samples of components channels per pixel.
struct TJpegMaker {
  int Width = 8;
  int Height = 8;
  int Components = 3;
  int InColorSpace = 0;    // J_COLOR_SPACE of the samples; 0: RGB
  int JpegColorSpace = 0;  // J_COLOR_SPACE in the file; 0: libjpeg's default
  bool AdobeMarker = true;
  bool Arithmetic = false;  // arithmetic instead of Huffman coding
  int Quality = 95;
  // Progressive scan script: {component count, Ss, Se, Ah, Al} for one
  // component pictures; empty: baseline.
  std::vector<std::array<int, 5>> Scans;
  std::vector<uint8_t> Samples;

  // Raises std::runtime_error when libjpeg refuses.
  std::vector<uint8_t> Make() const;
};

// How far work raised the process's resident memory above what it held
// before, at its peak, in KiB (Linux: /proc/self/clear_refs and VmHWM);
// nullopt where the system does not tell.
std::optional<int64_t> PeakMemoryGrowthKiB(const std::function<void()>& work);

// The CRC-32 PNG chunks carry, over type and data.
uint32_t PngCrc(const uint8_t* data, size_t length);

}  // namespace vemlo::test

#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "CodecTestSupport.h"
#include "ExternalTool.h"
#include "codecs/CodecError.h"
#include "codecs/JpegDecoder.h"
#include "codecs/JpegEncoder.h"

namespace vemlo {
namespace {

using test::Sample;

// libjpeg's message code and text, as the decoder reports them.
std::string JpegErrorText(int code, const std::string& text) {
  return "JPEG error #" + std::to_string(code) + ": " + text;
}

const char* const PrematureEnd = "Premature end of JPEG file";

// The text of the ECodecError decoding raises, or "" when it decodes.
std::string DecodeError(const std::vector<uint8_t>& data) {
  try {
    DecodeJpeg(data);
    return "";
  } catch (const ECodecError& e) {
    return e.what();
  }
}

bool HasMarker(const std::vector<uint8_t>& data, uint8_t marker) {
  for (size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == 0xFF && data[i + 1] == marker) return true;
  }
  return false;
}

bool HasAdobeSegment(const std::vector<uint8_t>& data) {
  static const uint8_t Adobe[] = {0xFF, 0xEE, 0, 0, 'A', 'd', 'o', 'b', 'e'};
  for (size_t i = 0; i + sizeof Adobe <= data.size(); ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xEE &&
        std::equal(Adobe + 4, Adobe + sizeof Adobe, data.begin() + long(i) + 4)) {
      return true;
    }
  }
  return false;
}

// Pixels at least 2 away from the quadrant borders: chroma upsampling blends
// colours across them.
bool AwayFromBorders(int x, int y) {
  return std::abs(2 * x - 31) > 4 && std::abs(2 * y - 31) > 4;
}

struct TJpegSample {
  const char* File;
  const test::TPattern* Pattern;
  uint8_t FrameMarker;  // SOF0 baseline, SOF2 progressive
  bool Adobe;           // the file has Adobe's APP14 segment
};

void PrintTo(const TJpegSample& s, std::ostream* os) {
  *os << s.File;
}

class JpegSampleTest : public testing::TestWithParam<TJpegSample> {};

TEST_P(JpegSampleTest, DecodesKnownPicture) {
  const TJpegSample& s = GetParam();
  const std::vector<uint8_t> data = Sample(s.File);
  ASSERT_FALSE(data.empty());
  // The sample is the variant this case is about.
  EXPECT_TRUE(HasMarker(data, s.FrameMarker));
  EXPECT_EQ(HasAdobeSegment(data), s.Adobe);

  const TBitmap bitmap = DecodeJpeg(data);
  EXPECT_TRUE(test::NearPixels(bitmap, test::MakeBitmap(*s.Pattern), 8, AwayFromBorders));
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      ASSERT_EQ(bitmap.At(x, y) >> 24, 0u) << "unused byte at " << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, JpegSampleTest,
    testing::Values(TJpegSample{"quad-baseline.jpg", &test::Quad, 0xC0, false},
                    TJpegSample{"quad-progressive.jpg", &test::Quad, 0xC2, false},
                    TJpegSample{"grays-gray.jpg", &test::Grays, 0xC0, false},
                    // ImageMagick stores CMYK inverted, as Adobe's programs do.
                    TJpegSample{"quad-cmyk.jpg", &test::Quad, 0xC0, true}));

TEST(JpegDecoderTest, GrayscaleComesOutAsEqualChannels) {
  const TBitmap bitmap = DecodeJpeg(Sample("grays-gray.jpg"));
  ASSERT_EQ(bitmap.Width(), 32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TPixel p = bitmap.At(x, y);
      ASSERT_TRUE(PixelRed(p) == PixelGreen(p) && PixelGreen(p) == PixelBlue(p))
          << test::PixelText(p) << " at " << x << ", " << y;
    }
  }
}

// One colour per quadrant of a 16 x 16 picture, as CMYK ink amounts (0 none,
// 255 full), and the colour each should show.
struct TInk {
  uint8_t C, M, Y, K;
  TPixel Shows;
};
const TInk Inks[4] = {{0, 255, 255, 0, PixelFromRGB(255, 0, 0)},
                      {255, 0, 255, 0, PixelFromRGB(0, 255, 0)},
                      {0, 0, 0, 0, PixelFromRGB(255, 255, 255)},
                      {0, 0, 0, 255, PixelFromRGB(0, 0, 0)}};

int InkIndex(int x, int y) {
  return (y >= 8 ? 2 : 0) + (x >= 8 ? 1 : 0);
}

struct TCmykCase {
  const char* Name;
  J_COLOR_SPACE Stored;
  bool Adobe;
};

void PrintTo(const TCmykCase& c, std::ostream* os) {
  *os << c.Name;
}

class JpegCmykTest : public testing::TestWithParam<TCmykCase> {};

TEST_P(JpegCmykTest, InksShowTheirColours) {
  const TCmykCase& c = GetParam();
  test::TJpegMaker maker;
  maker.Width = maker.Height = 16;
  maker.Components = 4;
  maker.InColorSpace = JCS_CMYK;
  maker.JpegColorSpace = c.Stored;
  maker.AdobeMarker = c.Adobe;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const TInk& ink = Inks[InkIndex(x, y)];
      for (uint8_t v : {ink.C, ink.M, ink.Y, ink.K}) {
        // Adobe's convention stores 255 - ink.
        maker.Samples.push_back(c.Adobe ? uint8_t(255 - v) : v);
      }
    }
  }
  const std::vector<uint8_t> data = maker.Make();
  ASSERT_EQ(HasAdobeSegment(data), c.Adobe);

  const TBitmap bitmap = DecodeJpeg(data);
  ASSERT_EQ(bitmap.Width(), 16);
  ASSERT_EQ(bitmap.Height(), 16);
  TBitmap expected(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) expected.At(x, y) = Inks[InkIndex(x, y)].Shows;
  }
  EXPECT_TRUE(test::NearPixels(bitmap, expected, 8, [](int x, int y) {
    return std::abs(2 * x - 15) > 4 && std::abs(2 * y - 15) > 4;
  }));
}

INSTANTIATE_TEST_SUITE_P(Variants, JpegCmykTest,
                         testing::Values(TCmykCase{"AdobeCmyk", JCS_CMYK, true},
                                         TCmykCase{"AdobeYcck", JCS_YCCK, true},
                                         TCmykCase{"PlainCmyk", JCS_CMYK, false}));

// Sets the size in the first SOF segment.
std::vector<uint8_t> WithSize(std::vector<uint8_t> data, int width, int height) {
  for (size_t i = 0; i + 9 < data.size(); ++i) {
    if (data[i] == 0xFF && (data[i + 1] == 0xC0 || data[i + 1] == 0xC2)) {
      data[i + 5] = uint8_t(height >> 8);
      data[i + 6] = uint8_t(height);
      data[i + 7] = uint8_t(width >> 8);
      data[i + 8] = uint8_t(width);
      return data;
    }
  }
  ADD_FAILURE() << "no SOF segment";
  return data;
}

// Sets the length of the first DQT segment.
std::vector<uint8_t> WithDqtLength(std::vector<uint8_t> data, uint16_t length) {
  for (size_t i = 0; i + 3 < data.size(); ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xDB) {
      data[i + 2] = uint8_t(length >> 8);
      data[i + 3] = uint8_t(length);
      return data;
    }
  }
  ADD_FAILURE() << "no DQT segment";
  return data;
}

struct TLibjpegError {
  const char* Name;
  std::vector<uint8_t> (*Data)();  // called in the test: the samples exist only then
  int Code;
  const char* Text;
};

void PrintTo(const TLibjpegError& c, std::ostream* os) {
  *os << c.Name;
}

class JpegLibjpegErrorTest : public testing::TestWithParam<TLibjpegError> {};

// libjpeg's code stays first, where it always was; its own words follow.
TEST_P(JpegLibjpegErrorTest, CarriesCodeAndLibjpegsText) {
  EXPECT_EQ(DecodeError(GetParam().Data()), JpegErrorText(GetParam().Code, GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegLibjpegErrorTest,
    testing::Values(TLibjpegError{"Empty", [] { return std::vector<uint8_t>{}; }, JERR_INPUT_EMPTY,
                                  "Empty input file"},
                    TLibjpegError{"NotJpeg",
                                  [] { return std::vector<uint8_t>{'B', 'M', 1, 2, 3, 4, 5, 6}; },
                                  JERR_NO_SOI, "Not a JPEG file: starts with 0x42 0x4d"},
                    TLibjpegError{"ZeroHeight",
                                  [] { return WithSize(Sample("quad-baseline.jpg"), 32, 0); },
                                  JERR_EMPTY_IMAGE, "Empty JPEG image (DNL not supported)"},
                    TLibjpegError{"BogusSegmentLength",
                                  [] { return WithDqtLength(Sample("quad-baseline.jpg"), 1); },
                                  JERR_BAD_LENGTH, "Bogus marker length"}));

// Every cut, in the headers, inside the entropy data or just before EOI, is
// libjpeg's "premature end of JPEG file".
class JpegTruncationTest : public testing::TestWithParam<test::TFileName> {};

TEST_P(JpegTruncationTest, EveryPrefixIsPrematureEnd) {
  const std::vector<uint8_t> data = Sample(GetParam().Name);
  ASSERT_GT(data.size(), 100u);
  ASSERT_EQ(DecodeError(data), "");
  for (size_t length = 1; length < data.size(); ++length) {
    const std::vector<uint8_t> prefix(data.begin(), data.begin() + long(length));
    ASSERT_EQ(DecodeError(prefix), JpegErrorText(JWRN_JPEG_EOF, PrematureEnd))
        << "prefix of " << length;
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, JpegTruncationTest,
                         testing::Values("quad-baseline.jpg", "quad-progressive.jpg",
                                         "grays-gray.jpg", "quad-cmyk.jpg"));

struct THugeCase {
  int Width;
  int Height;
  const char* Reason;
};

void PrintTo(const THugeCase& c, std::ostream* os) {
  *os << c.Width << "x" << c.Height;
}

class JpegHugeTest : public testing::TestWithParam<THugeCase> {};

TEST_P(JpegHugeTest, RefusedBeforeDecoding) {
  const THugeCase& c = GetParam();
  const std::string error = DecodeError(WithSize(Sample("quad-baseline.jpg"), c.Width, c.Height));
  EXPECT_NE(
      error.find("JPEG picture size " + std::to_string(c.Width) + " x " + std::to_string(c.Height)),
      std::string::npos)
      << error;
  EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegHugeTest,
                         testing::Values(THugeCase{40000, 1, "32767"}, THugeCase{1, 65500, "32767"},
                                         THugeCase{20000, 20000, "512 MiB"},
                                         // Three components of 1000 x 1000 blocks
                                         // (the sample is not subsampled): 3,000,000
                                         // bits at least.
                                         THugeCase{8000, 8000,
                                                   "is more than the file can hold: its blocks "
                                                   "need at least 375000 bytes"}));

// Corrupt-data warnings other than a premature end do not stop decoding, and
// nothing is printed.
TEST(JpegDecoderTest, WarningsAreSilentAndNotFatal) {
  const std::vector<uint8_t> data = Sample("quad-baseline.jpg");
  // Three stray bytes before the second marker (after SOI and the first
  // segment): libjpeg warns of extraneous data and skips them.
  ASSERT_EQ(data[2], 0xFF);
  const size_t second = 4 + (size_t(data[4]) << 8 | data[5]);
  ASSERT_EQ(data[second], 0xFF);
  std::vector<uint8_t> damaged = data;
  damaged.insert(damaged.begin() + long(second), {0x12, 0x34, 0x56});

  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  std::string error;
  TBitmap bitmap;
  try {
    bitmap = DecodeJpeg(damaged);
  } catch (const ECodecError& e) {
    error = e.what();
  }
  const std::string printedOut = testing::internal::GetCapturedStdout();
  const std::string printedErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(error, "");
  EXPECT_EQ(printedErr, "");
  EXPECT_EQ(printedOut, "");
  EXPECT_TRUE(test::SamePixels(bitmap, DecodeJpeg(data)));
}

// A grayscale progressive script of n scans: one DC scan, then each AC
// coefficient alone, its bits in 11 successive scans (bit 10 down to 0; 10 is
// the most libjpeg's encoder takes for 8-bit samples).
std::vector<std::array<int, 5>> ManyScans(int n) {
  std::vector<std::array<int, 5>> scans = {{1, 0, 0, 0, 0}};
  for (int k = 1; k <= 63 && int(scans.size()) < n; ++k) {
    scans.push_back({1, k, k, 0, 10});
    for (int al = 9; al >= 0 && int(scans.size()) < n; --al) scans.push_back({1, k, k, al + 1, al});
  }
  return scans;
}

std::vector<uint8_t> GrayJpegWithScans(int width, int height, int scans) {
  test::TJpegMaker maker;
  maker.Width = width;
  maker.Height = height;
  maker.Components = 1;
  maker.InColorSpace = JCS_GRAYSCALE;
  for (int i = 0; i < width * height; ++i) maker.Samples.push_back(uint8_t(i * 4));
  maker.Scans = ManyScans(scans);
  if (int(maker.Scans.size()) != scans) ADD_FAILURE() << "script has " << maker.Scans.size();
  return maker.Make();
}

TEST(JpegDecoderTest, ScanLimitIsExact) {
  const std::vector<uint8_t> atLimit = GrayJpegWithScans(8, 8, MaxJpegScans);
  EXPECT_TRUE(HasMarker(atLimit, 0xC2));
  const TBitmap bitmap = DecodeJpeg(atLimit);
  EXPECT_EQ(bitmap.Width(), 8);
  EXPECT_EQ(bitmap.Height(), 8);
  EXPECT_EQ(
      DecodeError(GrayJpegWithScans(8, 8, MaxJpegScans + 1)),
      "JPEG picture of 8 x 8 pixels has more than " + std::to_string(MaxJpegScans) + " scans");
}

struct TScanLimit {
  int64_t Width;
  int64_t Height;
  int Limit;
};

void PrintTo(const TScanLimit& c, std::ostream* os) {
  *os << c.Width << "x" << c.Height;
}

class JpegScanLimitTest : public testing::TestWithParam<TScanLimit> {};

TEST_P(JpegScanLimitTest, FallsWithPictureSize) {
  EXPECT_EQ(JpegScanLimit(GetParam().Width, GetParam().Height), GetParam().Limit);
}

// 4e9 / pixels, rounded down, at most 500.
INSTANTIATE_TEST_SUITE_P(Sizes, JpegScanLimitTest,
                         testing::Values(TScanLimit{1, 1, 500}, TScanLimit{0, 0, 500},
                                         TScanLimit{2000, 4000, 500},    // 8,000,000
                                         TScanLimit{4096, 2048, 476},    // 8,388,608
                                         TScanLimit{6000, 4000, 166},    // 24,000,000
                                         TScanLimit{16384, 8192, 29},    // 134,217,728
                                         TScanLimit{32767, 4096, 29}));  // 134,213,632

// The limit for a large picture is the one decoding uses. The picture is
// flat, so that its file stays small, which is the case the limit is for.
TEST(JpegDecoderTest, LargePictureHasTheLowerScanLimit) {
  const int limit = JpegScanLimit(4096, 2048);
  ASSERT_LT(limit, MaxJpegScans);
  test::TJpegMaker maker;
  maker.Width = 4096;
  maker.Height = 2048;
  maker.Components = 1;
  maker.InColorSpace = JCS_GRAYSCALE;
  maker.Samples.assign(size_t(4096) * 2048, 128);
  maker.Scans = ManyScans(limit + 1);
  EXPECT_EQ(DecodeError(maker.Make()),
            "JPEG picture of 4096 x 2048 pixels has more than " + std::to_string(limit) + " scans");
}

// --- How small a file may be for its picture --------------------------------

std::vector<uint8_t> FlatGray(int width, int height, bool arithmetic, int scans) {
  test::TJpegMaker maker;
  maker.Width = width;
  maker.Height = height;
  maker.Components = 1;
  maker.InColorSpace = JCS_GRAYSCALE;
  maker.Arithmetic = arithmetic;
  maker.Samples.assign(size_t(width) * size_t(height), 128);
  if (scans > 0) maker.Scans = ManyScans(scans);
  return maker.Make();
}

struct TFlatCase {
  const char* Name;
  int Width;
  int Height;
  bool Arithmetic;
  int Scans;  // progressive with this many scans; 0: baseline
};

void PrintTo(const TFlatCase& c, std::ostream* os) {
  *os << c.Name;
}

class JpegFlatPictureTest : public testing::TestWithParam<TFlatCase> {};

// A flat picture is the smallest file an encoder writes for its size, so the
// check of the file's size against the picture's must let it through.
TEST_P(JpegFlatPictureTest, Decodes) {
  const TFlatCase& c = GetParam();
  const std::vector<uint8_t> data = FlatGray(c.Width, c.Height, c.Arithmetic, c.Scans);
  const size_t huffmanFloor = size_t(c.Width / 8) * size_t(c.Height / 8) / 8;
  if (c.Arithmetic) {
    // The case is about a file the one-bit-a-block floor would refuse.
    EXPECT_LT(data.size(), huffmanFloor);
  }
  const TBitmap bitmap = DecodeJpeg(data);
  ASSERT_EQ(bitmap.Width(), c.Width);
  ASSERT_EQ(bitmap.Height(), c.Height);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{c.Width / 2, c.Height / 2},
                             std::pair{c.Width - 1, c.Height - 1}}) {
    EXPECT_NEAR(PixelGreen(bitmap.At(x, y)), 128, 2) << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegFlatPictureTest,
                         testing::Values(TFlatCase{"Baseline", 2048, 2048, false, 0},
                                         TFlatCase{"Progressive", 4096, 2048, false, 12},
                                         TFlatCase{"Arithmetic", 4096, 4096, true, 0},
                                         TFlatCase{"ArithmeticProgressive", 4096, 2048, true, 12}));

// The first scan of a progressive file must be a DC scan; one that starts
// with an AC scan is refused before anything is allocated.
TEST(JpegDecoderTest, ProgressiveFileStartingWithAnAcScanIsRefused) {
  std::vector<uint8_t> data = FlatGray(64, 64, false, 4);
  const auto marker = [&](size_t from, std::initializer_list<uint8_t> codes) {
    for (size_t i = from; i + 1 < data.size(); ++i) {
      if (data[i] == 0xFF && std::find(codes.begin(), codes.end(), data[i + 1]) != codes.end()) {
        return i;
      }
    }
    return data.size();
  };
  // From the first SOS up to the next DHT or SOS: the DC scan.
  const size_t dcScan = marker(0, {0xDA});
  const size_t next = marker(dcScan + 2, {0xC4, 0xDA});
  ASSERT_LT(next, data.size());
  ASSERT_EQ(DecodeError(data), "");
  data.erase(data.begin() + long(dcScan), data.begin() + long(next));
  EXPECT_EQ(DecodeError(data),
            "JPEG picture of 64 x 64 pixels is damaged: its first scan codes AC coefficients "
            "before any DC scan");
}

// --- Decoding at a smaller scale ---------------------------------------------

// A side at eighths/8, rounded up as libjpeg rounds it.
int ScaledSide(int side, int eighths) {
  return (side * eighths + 7) / 8;
}

// A smooth picture, 37 x 29 so that no side is a whole number of blocks.
TBitmap SmoothPicture() {
  TBitmap b(37, 29);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      b.At(x, y) = PixelFromRGB(uint8_t(40 + 4 * x + 2 * y), uint8_t(200 - x - 3 * y),
                                uint8_t(60 + 2 * x + 3 * y));
  return b;
}

// The same picture in Adobe's inverted CMYK: K = 0, and C, M, Y store the
// red, green and blue they let through.
std::vector<uint8_t> SmoothCmykJpeg() {
  const TBitmap rgb = SmoothPicture();
  test::TJpegMaker maker;
  maker.Width = rgb.Width();
  maker.Height = rgb.Height();
  maker.Components = 4;
  maker.InColorSpace = JCS_CMYK;
  maker.JpegColorSpace = JCS_CMYK;
  maker.AdobeMarker = true;
  for (int y = 0; y < rgb.Height(); ++y) {
    for (int x = 0; x < rgb.Width(); ++x) {
      const TPixel p = rgb.At(x, y);
      maker.Samples.insert(maker.Samples.end(),
                           {PixelRed(p), PixelGreen(p), PixelBlue(p), uint8_t(255)});
    }
  }
  return maker.Make();
}

// Each pixel of the result the mean of the full picture's pixels under it,
// weighted by how much of each it covers; a pixel that reaches past the
// picture's right or bottom edge stays 0.
TBitmap BoxFiltered(const TBitmap& full, int eighths) {
  TBitmap out(ScaledSide(full.Width(), eighths), ScaledSide(full.Height(), eighths));
  const double step = 8.0 / eighths;
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      const double left = x * step, top = y * step, right = left + step, bottom = top + step;
      if (right > full.Width() || bottom > full.Height()) continue;
      double sum[3] = {0, 0, 0};
      for (int sy = int(top); sy < int(std::ceil(bottom)); ++sy) {
        const double h = std::min<double>(sy + 1, bottom) - std::max<double>(sy, top);
        for (int sx = int(left); sx < int(std::ceil(right)); ++sx) {
          const double w = std::min<double>(sx + 1, right) - std::max<double>(sx, left);
          const TPixel p = full.At(sx, sy);
          sum[0] += w * h * PixelRed(p);
          sum[1] += w * h * PixelGreen(p);
          sum[2] += w * h * PixelBlue(p);
        }
      }
      const double area = step * step;
      out.At(x, y) =
          PixelFromRGB(uint8_t(std::lround(sum[0] / area)), uint8_t(std::lround(sum[1] / area)),
                       uint8_t(std::lround(sum[2] / area)));
    }
  }
  return out;
}

// A PPM (P6) or PGM (P5) file with 8-bit samples, as djpeg writes them.
TBitmap ReadPnm(const std::vector<uint8_t>& file) {
  size_t at = 0;
  const auto number = [&] {
    while (at < file.size() && std::isspace(file[at])) ++at;
    int n = 0;
    while (at < file.size() && std::isdigit(file[at])) n = n * 10 + (file[at++] - '0');
    return n;
  };
  if (file.size() < 2 || file[0] != 'P' || (file[1] != '5' && file[1] != '6')) {
    ADD_FAILURE() << "not a PPM or PGM file";
    return TBitmap();
  }
  const int channels = file[1] == '6' ? 3 : 1;
  at = 2;
  const int width = number(), height = number(), maxValue = number();
  ++at;  // the one whitespace byte before the samples
  if (maxValue != 255 || file.size() - at != size_t(width) * size_t(height) * size_t(channels)) {
    ADD_FAILURE() << "unexpected PNM layout";
    return TBitmap();
  }
  TBitmap b(width, height);
  for (int i = 0; i < width * height; ++i, at += size_t(channels)) {
    const uint8_t r = file[at], g = file[at + channels / 2], bl = file[at + channels - 1];
    b.Pixels()[i] = PixelFromRGB(r, g, bl);
  }
  return b;
}

struct TScaledSource {
  const char* Name;
  std::vector<uint8_t> (*Data)();
  bool Djpeg;     // djpeg's PPM output is the reference
  int Tolerance;  // from the box-filtered full decode; -1: not compared (sharp edges)
};

void PrintTo(const TScaledSource& s, std::ostream* os) {
  *os << s.Name;
}

const TScaledSource ScaledSources[] = {
    {"Smooth", [] { return EncodeJpeg(SmoothPicture(), 95); }, true, 3},
    {"SmoothCmyk", SmoothCmykJpeg, false, 3},
    {"QuadProgressive", [] { return Sample("quad-progressive.jpg"); }, true, -1},
    {"QuadBaseline", [] { return Sample("quad-baseline.jpg"); }, true, -1},
    {"GrayBaseline", [] { return Sample("grays-gray.jpg"); }, true, -1},
};

class JpegScaledTest : public testing::TestWithParam<std::tuple<TScaledSource, int>> {};

TEST_P(JpegScaledTest, DecodesAtEighthsOfTheSize) {
  const auto& [source, eighths] = GetParam();
  const std::vector<uint8_t> data = source.Data();
  ASSERT_FALSE(data.empty());
  const TBitmap full = DecodeJpeg(data);
  const TBitmap scaled = DecodeJpegScaled(data, eighths);
  ASSERT_EQ(scaled.Width(), ScaledSide(full.Width(), eighths));
  ASSERT_EQ(scaled.Height(), ScaledSide(full.Height(), eighths));
  if (eighths == 8) {
    EXPECT_TRUE(test::SamePixels(scaled, full));
  }

  if (source.Djpeg) {
    test::TTempDir dir;
    test::WriteTestFile(dir / "in.jpg", data);
    ASSERT_TRUE(test::RunTool("djpeg -scale " + std::to_string(eighths) + "/8 -outfile " +
                                  test::Quoted(dir / "out.pnm") + " " +
                                  test::Quoted(dir / "in.jpg"),
                              dir.Path()));
    EXPECT_TRUE(test::SamePixels(scaled, ReadPnm(test::ReadTestFile(dir / "out.pnm"))));
  }
  if (source.Tolerance >= 0) {
    const double step = 8.0 / eighths;
    EXPECT_TRUE(
        test::NearPixels(scaled, BoxFiltered(full, eighths), source.Tolerance, [&](int x, int y) {
          return (x + 1) * step <= full.Width() && (y + 1) * step <= full.Height();
        }));
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, JpegScaledTest,
                         testing::Combine(testing::ValuesIn(ScaledSources), testing::Range(1, 9)),
                         [](const testing::TestParamInfo<std::tuple<TScaledSource, int>>& info) {
                           return std::string(std::get<0>(info.param).Name) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "of8";
                         });

// The text of the ECodecError a scaled decode raises, or "" when it decodes.
std::string ScaledDecodeError(const std::vector<uint8_t>& data, int eighths) {
  try {
    DecodeJpegScaled(data, eighths);
    return "";
  } catch (const ECodecError& e) {
    return e.what();
  }
}

// Decoding at 1/8 refuses what a full decode refuses, for the same reason.
TEST(JpegDecoderTest, ScaledDecodingKeepsEveryCheck) {
  const std::vector<uint8_t> baseline = Sample("quad-baseline.jpg");
  const std::vector<std::vector<uint8_t>> refused = {
      {},
      std::vector<uint8_t>(baseline.begin(), baseline.end() - 40),
      WithSize(baseline, 20000, 20000),
      WithSize(baseline, 8000, 8000),
      GrayJpegWithScans(8, 8, MaxJpegScans + 1),
  };
  for (size_t i = 0; i < refused.size(); ++i) {
    const std::string error = DecodeError(refused[i]);
    ASSERT_NE(error, "") << "case " << i;
    EXPECT_EQ(ScaledDecodeError(refused[i], 1), error) << "case " << i;
  }
}

TEST(JpegDecoderTest, ScaleOutsideOneToEightEighthsIsRefused) {
  const std::vector<uint8_t> data = Sample("quad-baseline.jpg");
  EXPECT_EQ(ScaledDecodeError(data, 0), "JPEG scale 0/8 is not one of 1/8 to 8/8");
  EXPECT_EQ(ScaledDecodeError(data, 9), "JPEG scale 9/8 is not one of 1/8 to 8/8");
}

struct TCoverCase {
  int64_t Width, Height;
  int BoxWidth, BoxHeight;
  int Eighths;
};

void PrintTo(const TCoverCase& c, std::ostream* os) {
  *os << c.Width << "x" << c.Height << "_in_" << c.BoxWidth << "x" << c.BoxHeight;
}

class JpegEighthsToCoverTest : public testing::TestWithParam<TCoverCase> {};

TEST_P(JpegEighthsToCoverTest, IsTheSmallestScaleThatCoversTheFittedPicture) {
  const TCoverCase& c = GetParam();
  EXPECT_EQ(JpegEighthsToCover(c.Width, c.Height, c.BoxWidth, c.BoxHeight), c.Eighths);
}

// The fitted rectangle and the first scale that covers it, worked by hand.
INSTANTIATE_TEST_SUITE_P(Cases, JpegEighthsToCoverTest,
                         testing::Values(
                             // Fitted 1620 x 1080; 2/8 is 1500 x 1000, 3/8 is 2250 x 1500.
                             TCoverCase{6000, 4000, 1920, 1080, 3},
                             // No larger than the box, or just as large: decoded whole.
                             TCoverCase{800, 600, 1920, 1080, 8},
                             TCoverCase{1920, 1080, 1920, 1080, 8},
                             // Just larger than the box: 7/8 is 1680 x 945, short of 1920 x 1080.
                             TCoverCase{1921, 1081, 1920, 1080, 8},
                             // Exactly twice the box: 4/8 is the box itself.
                             TCoverCase{3840, 2160, 1920, 1080, 4},
                             // 2/8 is exactly the fitted 1000 x 750; one pixel more and it falls
                             // short: fitted 1001 x 750.75, 3/8 is 1500 x 1125.
                             TCoverCase{4000, 3000, 1000, 750, 2},
                             TCoverCase{4000, 3000, 1001, 751, 3},
                             // Rounding up lets 1/8 (2 x 1) cover a fitted 2 x 0.94.
                             TCoverCase{17, 8, 2, 1, 1},
                             // Portrait into landscape: fitted 810 x 1080; 2/8 is 750 x 1000.
                             TCoverCase{3000, 4000, 1920, 1080, 3},
                             // Fitted 720 x 1080; 1/8 is 500 x 750, 2/8 is 1000 x 1500.
                             TCoverCase{4000, 6000, 1920, 1080, 2},
                             // One-pixel sides: the long side decides; 1/8 of 8000 is 1000.
                             TCoverCase{1, 8000, 1920, 1080, 2}, TCoverCase{8000, 1, 1920, 1080, 2},
                             TCoverCase{1, 1, 1920, 1080, 8},
                             // A one-pixel box: 1/8 always covers.
                             TCoverCase{6000, 4000, 1, 1, 1},
                             // Nothing to scale.
                             TCoverCase{0, 0, 1920, 1080, 8}));

}  // namespace
}  // namespace vemlo

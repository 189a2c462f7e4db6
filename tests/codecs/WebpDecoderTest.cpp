#include <gtest/gtest.h>
#include <webp/decode.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AlphaTestSupport.h"
#include "CodecTestSupport.h"
#include "codecs/CodecError.h"
#include "codecs/WebpDecoder.h"

namespace vemlo {
namespace {

std::string DecodeError(const std::vector<uint8_t>& data) {
  return test::DecodeErrorOf(DecodeWebp, data);
}

enum class TKind { Lossy, Lossless };

struct TWebpSample {
  const char* File;
  TKind Kind;
  bool Alpha;
  int ColourTolerance;  // against dwebp's decode
};

void PrintTo(const TWebpSample& s, std::ostream* os) {
  *os << s.File;
}

class WebpSampleTest : public testing::TestWithParam<TWebpSample> {};

TEST_P(WebpSampleTest, DecodesAsDwebpDoes) {
  const TWebpSample& s = GetParam();
  const std::vector<uint8_t> data = test::Sample(s.File);
  // The file is the kind the case is about, by libwebp's own reading.
  WebPBitstreamFeatures features;
  ASSERT_EQ(WebPGetFeatures(data.data(), data.size(), &features), VP8_STATUS_OK);
  EXPECT_EQ(features.format, s.Kind == TKind::Lossy ? 1 : 2);
  EXPECT_EQ(features.has_alpha != 0, s.Alpha);
  EXPECT_EQ(features.has_animation, 0);

  const TBitmap reference = test::ReferenceOf(s.File);
  EXPECT_TRUE(test::NearRgba(DecodeWebp(data), reference, s.ColourTolerance));
  const std::optional<TPictureHeader> header = ReadWebpHeader(data);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->Width, reference.Width());
  EXPECT_EQ(header->Height, reference.Height());
}

// ramp-alpha is ramp at alpha 50%; lossy files keep alpha losslessly here
// (cwebp -alpha_q 100).
INSTANTIATE_TEST_SUITE_P(
    Samples, WebpSampleTest,
    testing::Values(TWebpSample{"quad-lossy.webp", TKind::Lossy, false, 2},
                    TWebpSample{"gradient-lossy.webp", TKind::Lossy, false, 2},
                    TWebpSample{"ramp-alpha-lossy.webp", TKind::Lossy, true, 2},
                    TWebpSample{"ramp-lossless.webp", TKind::Lossless, false, 0},
                    TWebpSample{"quad-lossless.webp", TKind::Lossless, false, 0},
                    TWebpSample{"ramp-alpha-lossless.webp", TKind::Lossless, true, 0}));

TEST(WebpDecoderTest, AlphaSamplesAreHalfTransparentAndOthersOpaque) {
  for (const auto& [file, alpha] :
       {std::pair{"ramp-alpha-lossless.webp", 128}, std::pair{"ramp-alpha-lossy.webp", 128},
        std::pair{"ramp-lossless.webp", 255}, std::pair{"quad-lossy.webp", 255}}) {
    const TBitmap bitmap = DecodeWebp(test::Sample(file));
    ASSERT_FALSE(bitmap.Empty()) << file;
    for (int i = 0; i < bitmap.Width() * bitmap.Height(); ++i) {
      ASSERT_EQ(test::PixelAlpha(bitmap.Pixels()[i]), alpha) << file << " pixel " << i;
    }
  }
}

// quad-anim.webp: quad-lossless.webp at (4, 6) on a 40 x 40 canvas, then a
// second frame that covers the canvas.
TEST(WebpDecoderTest, AnimationGivesItsFirstFrameInPlaceOnATransparentCanvas) {
  const std::vector<uint8_t> data = test::Sample("quad-anim.webp");
  WebPBitstreamFeatures features;
  ASSERT_EQ(WebPGetFeatures(data.data(), data.size(), &features), VP8_STATUS_OK);
  ASSERT_NE(features.has_animation, 0);

  const TBitmap frame = test::ReferenceOf("quad-lossless.webp");
  TBitmap expected(40, 40);  // all 0: transparent
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) expected.At(x + 4, y + 6) = frame.At(x, y);
  }
  EXPECT_TRUE(test::SamePixels(DecodeWebp(data), expected));
  const std::optional<TPictureHeader> header = ReadWebpHeader(data);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->Width, 40);
  EXPECT_EQ(header->Height, 40);
}

TEST(WebpDecoderTest, EveryPrefixIsAnErrorAndNothingIsPrinted) {
  const test::TStderrCapture printed;
  for (const char* file :
       {"quad-lossy.webp", "ramp-alpha-lossy.webp", "ramp-alpha-lossless.webp", "quad-anim.webp"}) {
    const std::vector<uint8_t> data = test::Sample(file);
    ASSERT_GT(data.size(), 50u);
    ASSERT_EQ(DecodeError(data), "") << file;
    for (size_t length = 0; length < data.size(); ++length) {
      const std::string error = DecodeError({data.begin(), data.begin() + long(length)});
      const std::string start = length < 12 ? "Not a WebP file" : "WebP error: ";
      ASSERT_EQ(error.rfind(start, 0), 0u) << file << " cut at " << length << ": " << error;
    }
  }
  EXPECT_EQ(printed.Text(), "");
}

// Bytes of data, with the bytes at the first place where find occurs (from
// the 12th byte on) replaced.
std::vector<uint8_t> Patched(std::vector<uint8_t> data, const std::string& find,
                             const std::vector<uint8_t>& replacement) {
  const std::string text(data.begin(), data.end());
  const size_t at = text.find(find, 12);
  EXPECT_NE(at, std::string::npos) << find;
  if (at != std::string::npos)
    std::copy(replacement.begin(), replacement.end(), data.begin() + long(at));
  return data;
}

struct TDamage {
  const char* Name;
  const char* File;
  const char* Find;
  std::vector<uint8_t> Replacement;
  const char* Error;
};

void PrintTo(const TDamage& d, std::ostream* os) {
  *os << d.Name;
}

class WebpDamageTest : public testing::TestWithParam<TDamage> {};

TEST_P(WebpDamageTest, IsAClearError) {
  const TDamage& d = GetParam();
  const std::vector<uint8_t> data = Patched(test::Sample(d.File), d.Find, d.Replacement);
  EXPECT_EQ(DecodeError(data), d.Error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebpDamageTest,
    testing::Values(
        // The lossy key frame's start code, 9d 01 2a.
        TDamage{"lossy_start_code",
                "quad-lossy.webp",
                "\x9d\x01\x2a",
                {0x9d, 0x01, 0x2b},
                "WebP error: the data is damaged"},
        // The lossless bitstream's signature byte, 2f, after its chunk header.
        TDamage{"lossless_signature",
                "ramp-lossless.webp",
                "VP8L",
                {'V', 'P', '8', 'L', 0xFF},
                "WebP error: the data is damaged"},
        // A chunk of a type no WebP file has, where the picture's should be.
        TDamage{"unknown_chunk",
                "ramp-lossless.webp",
                "VP8L",
                {'V', 'P', '8', 'Q'},
                "WebP error: the data is damaged"},
        // The alpha chunk says it is compressed with method 3, which does not exist.
        TDamage{"alpha_method",
                "ramp-alpha-lossy.webp",
                "ALPH",
                {'A', 'L', 'P', 'H', 0x0A, 0, 0, 0, 0x03},
                "WebP error: the data is damaged"},
        // The animation's frame chunk claims more bytes than the file has.
        TDamage{"frame_size",
                "quad-anim.webp",
                "ANMF",
                {'A', 'N', 'M', 'F', 0xFF, 0xFF, 0, 0},
                "WebP error: the file's chunks are damaged or cut short"}));

TEST(WebpDecoderTest, NotWebpData) {
  for (const std::vector<uint8_t>& data :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{'R', 'I', 'F', 'F'}, test::Sample("quad.png"),
        test::Sample("quad.gif")}) {
    EXPECT_EQ(DecodeError(data),
              "Not a WebP file: it does not start with a RIFF header of type WEBP");
    EXPECT_FALSE(ReadWebpHeader(data).has_value());
  }
}

// data with the canvas size in its VP8X chunk (which comes first) set.
std::vector<uint8_t> WithCanvas(std::vector<uint8_t> data, uint32_t width, uint32_t height) {
  EXPECT_EQ(std::string(data.begin() + 12, data.begin() + 16), "VP8X");
  for (int i = 0; i < 3; ++i) {
    data[24 + size_t(i)] = uint8_t((width - 1) >> (8 * i));
    data[27 + size_t(i)] = uint8_t((height - 1) >> (8 * i));
  }
  return data;
}

// Far below the pictures claimed (a gigabyte and more), far above what
// reading the headers takes.
constexpr int64_t MostGrowthKiB = 64 << 10;

// data, a lossless file without a VP8X chunk, with the size in its VP8L
// header (14 bits a side, less one) set.
std::vector<uint8_t> WithLosslessSize(std::vector<uint8_t> data, uint32_t width, uint32_t height) {
  EXPECT_EQ(std::string(data.begin() + 12, data.begin() + 16), "VP8L");
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t(data[21 + size_t(i)]) << (8 * i);
  bits = (bits & 0xF0000000) | (width - 1) | (height - 1) << 14;
  for (int i = 0; i < 4; ++i) data[21 + size_t(i)] = uint8_t(bits >> (8 * i));
  return data;
}

enum class TSizeIn { LosslessHeader, Canvas };

struct THugeWebp {
  const char* File;
  TSizeIn Where;
  uint32_t Side;
  const char* Error;  // how the message starts
};

void PrintTo(const THugeWebp& h, std::ostream* os) {
  *os << h.File << " at " << h.Side;
}

class WebpHugeTest : public testing::TestWithParam<THugeWebp> {};

TEST_P(WebpHugeTest, RefusedWithoutAllocatingWhatItClaims) {
  const THugeWebp& h = GetParam();
  const std::vector<uint8_t> data = h.Where == TSizeIn::Canvas
                                        ? WithCanvas(test::Sample(h.File), h.Side, h.Side)
                                        : WithLosslessSize(test::Sample(h.File), h.Side, h.Side);
  std::string error;
  const std::optional<int64_t> growth =
      test::PeakMemoryGrowthKiB([&] { error = DecodeError(data); });
  EXPECT_EQ(error.rfind(h.Error, 0), 0u) << error;
  ASSERT_TRUE(growth.has_value()) << "/proc/self/clear_refs or VmHWM is not available";
  EXPECT_LT(*growth, MostGrowthKiB) << "peak memory grew by " << *growth << " KiB";
}

// The canvas in the VP8X chunk of a still picture and of an animation, and
// the size a lossless bitstream (up to 16384 a side) claims itself.
INSTANTIATE_TEST_SUITE_P(
    Files, WebpHugeTest,
    testing::Values(THugeWebp{"ramp-lossless.webp", TSizeIn::LosslessHeader, 16384,
                              "WebP picture size 16384 x 16384 is too large"},
                    THugeWebp{"quad-anim.webp", TSizeIn::Canvas, 16384,
                              "WebP picture size 16384 x 16384 is too large"},
                    THugeWebp{"quad-anim.webp", TSizeIn::Canvas, 100000,
                              "WebP picture size 100000 x 100000 is too large"},
                    THugeWebp{"ramp-alpha-lossy.webp", TSizeIn::Canvas, 16384,
                              "WebP picture size 16384 x 16384 is too large"},
                    THugeWebp{"ramp-alpha-lossy.webp", TSizeIn::Canvas, 100000,
                              "WebP picture size 100000 x 100000 is too large"}));

TEST(WebpDecoderTest, HugeSizesAreInTheHeader) {
  for (const auto& [data, side] :
       {std::pair{WithLosslessSize(test::Sample("ramp-lossless.webp"), 16384, 16384), 16384},
        std::pair{WithCanvas(test::Sample("ramp-alpha-lossy.webp"), 16384, 16384), 16384},
        std::pair{WithCanvas(test::Sample("quad-anim.webp"), 100000, 100000), 100000}}) {
    const std::optional<TPictureHeader> header = ReadWebpHeader(data);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->Width, side);
    EXPECT_EQ(header->Height, side);
  }
}

// The patching itself is sound: the files' own sizes written back decode.
TEST(WebpDecoderTest, SizePatchesKeepTheFilesSound) {
  EXPECT_EQ(DecodeError(WithLosslessSize(test::Sample("ramp-lossless.webp"), 21, 3)), "");
  EXPECT_EQ(DecodeError(WithCanvas(test::Sample("ramp-alpha-lossy.webp"), 21, 3)), "");
  EXPECT_EQ(DecodeError(WithCanvas(test::Sample("quad-anim.webp"), 40, 40)), "");
}

// A frame must lie on the canvas: a canvas made smaller than the animation's
// first frame reaches is refused, by libwebp's demuxer or by the decoder.
TEST(WebpDecoderTest, FrameOutsideTheCanvasIsRefused) {
  const std::string error = DecodeError(WithCanvas(test::Sample("quad-anim.webp"), 30, 30));
  EXPECT_EQ(error.rfind("WebP error: ", 0), 0u) << error;
}

}  // namespace
}  // namespace vemlo

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "CodecTestSupport.h"
#include "ExternalTool.h"
#include "HevcSpsMaker.h"
#include "codecs/CodecError.h"
#include "codecs/HeifDecoder.h"
#include "codecs/PngDecoder.h"
#include "raster/Orientation.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vemlo {
namespace {

using TBytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

uint8_t Alpha(TPixel p) {
  return uint8_t(p >> 24);
}

TPixel WithAlpha(TPixel p, unsigned alpha) {
  return (p & 0xFFFFFF) | TPixel(alpha) << 24;
}

// Every pixel within tolerance in all four bytes: blue, green, red, opacity.
testing::AssertionResult NearRgba(const TBitmap& actual, const TBitmap& expected, int tolerance) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return testing::AssertionFailure()
           << "size " << actual.Width() << " x " << actual.Height() << ", expected "
           << expected.Width() << " x " << expected.Height();
  }
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      const TPixel a = actual.At(x, y), e = expected.At(x, y);
      for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int(a >> shift & 255) - int(e >> shift & 255)) > tolerance) {
          char text[64];
          std::snprintf(text, sizeof text, "is %08X, expected %08X", a, e);
          return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") " << text
                                             << " within " << tolerance << " (ARGB)";
        }
      }
    }
  }
  return testing::AssertionSuccess();
}

// The text of the ECodecError decoding raises ("" when it decodes), and
// whatever was printed meanwhile.
struct TOutcome {
  std::string Error;
  std::string Printed;
};

TOutcome DecodeOutcome(const TBytes& data) {
  TOutcome outcome;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  try {
    DecodeHeif(data);
  } catch (const ECodecError& e) {
    outcome.Error = e.what();
  }
  outcome.Printed = testing::internal::GetCapturedStdout();
  outcome.Printed += testing::internal::GetCapturedStderr();
  return outcome;
}

// --- Pictures and files -------------------------------------------------------

enum class TSource { Opaque, Alpha, Premultiplied, Deep };

// A smooth picture, so that lossy coding stays close to it, whose every turn
// and mirror differs from it: red grows to the right, green downwards.
// Opacity from 128 up where it has alpha: a stored premultiplied colour is
// divided by at most 2.
TBitmap SourcePicture(int width, int height, TSource source) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const TPixel colour =
          PixelFromRGB(uint8_t(30 + 3 * x), uint8_t(40 + 4 * y), uint8_t(200 - 2 * x - y));
      const bool alpha = source == TSource::Alpha || source == TSource::Premultiplied;
      b.At(x, y) = WithAlpha(colour, alpha ? unsigned(128 + x + y) : 255);
    }
  }
  return b;
}

// Colour times opacity, as a premultiplied file stores it.
TBitmap Premultiplied(const TBitmap& straight) {
  TBitmap b = straight;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const TPixel p = b.At(x, y);
      const unsigned a = Alpha(p);
      const auto times = [a](uint8_t c) { return uint8_t((c * a + 127) / 255); };
      b.At(x, y) =
          WithAlpha(PixelFromRGB(times(PixelRed(p)), times(PixelGreen(p)), times(PixelBlue(p))), a);
    }
  }
  return b;
}

// A PAM file (RGB and alpha) that ImageMagick turns into the PNG the
// encoders read.
void WritePam(const TBitmap& b, const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P7\nWIDTH " << b.Width() << "\nHEIGHT " << b.Height()
      << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const TPixel p = b.At(x, y);
      const char rgba[4] = {char(PixelRed(p)), char(PixelGreen(p)), char(PixelBlue(p)),
                            char(Alpha(p))};
      out.write(rgba, 4);
    }
  }
}

// The source as a PNG file in dir: 8-bit RGB, 8-bit RGBA, or 16-bit RGB.
fs::path WriteSourcePng(const test::TTempDir& dir, const TBitmap& picture, TSource source) {
  WritePam(picture, dir / "source.pam");
  const char* type = source == TSource::Deep     ? "-depth 16 PNG48:"
                     : source == TSource::Opaque ? "PNG24:"
                                                 : "PNG32:";
  const fs::path png = dir / "source.png";
  EXPECT_TRUE(test::RunTool(
      "convert " + test::Quoted(dir / "source.pam") + " " + type + test::Quoted(png), dir.Path()));
  return png;
}

// libheif's example decoder, as the reference: its PNG of the file.
TBitmap HeifConvert(const test::TTempDir& dir, const fs::path& file) {
  const fs::path png = dir / "reference.png";
  EXPECT_TRUE(
      test::RunTool("heif-convert " + test::Quoted(file) + " " + test::Quoted(png), dir.Path()));
  return DecodePngWithAlpha(test::ReadTestFile(png), "reference");
}

bool HasBox(const TBytes& data, const char* type) {
  return std::search(data.begin(), data.end(), type, type + 4) != data.end();
}

// --- Files from the command-line encoders -------------------------------------

struct THeifCase {
  const char* Name;
  TSource Source;
  const char* Encode;  // {in} and {out} stand for the files
  const char* Extension;
  int Tolerance;  // from the source picture, any byte
};

void PrintTo(const THeifCase& c, std::ostream* os) {
  *os << c.Name;
}

std::string Command(std::string pattern, const fs::path& in, const fs::path& out) {
  pattern.replace(pattern.find("{in}"), 4, test::Quoted(in));
  pattern.replace(pattern.find("{out}"), 5, test::Quoted(out));
  return pattern;
}

class HeifEncodedTest : public testing::TestWithParam<THeifCase> {};

TEST_P(HeifEncodedTest, DecodesAsLibheifsOwnDecoderDoes) {
  const THeifCase& c = GetParam();
  test::TTempDir dir;
  const TBitmap straight = SourcePicture(64, 48, c.Source);
  const TBitmap stored = c.Source == TSource::Premultiplied ? Premultiplied(straight) : straight;
  const fs::path file = dir / (std::string("picture.") + c.Extension);
  ASSERT_TRUE(
      test::RunTool(Command(c.Encode, WriteSourcePng(dir, stored, c.Source), file), dir.Path()));
  const TBytes data = test::ReadTestFile(file);

  const std::optional<TPictureHeader> header = ReadHeifHeader(data);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->Width, 64);
  EXPECT_EQ(header->Height, 48);

  testing::internal::CaptureStderr();
  const TBitmap decoded = DecodeHeif(data);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // heif-convert writes what the file stores: premultiplied where it is so.
  const TBitmap reference = HeifConvert(dir, file);
  EXPECT_TRUE(NearRgba(c.Source == TSource::Premultiplied ? Premultiplied(decoded) : decoded,
                       reference, 1));
  EXPECT_TRUE(NearRgba(decoded, straight, c.Tolerance));
  if (c.Source == TSource::Opaque || c.Source == TSource::Deep) {
    for (int i = 0; i < decoded.Width() * decoded.Height(); ++i) {
      ASSERT_EQ(Alpha(decoded.Pixels()[i]), 255) << "pixel " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeifEncodedTest,
    testing::Values(
        THeifCase{"Heic", TSource::Opaque, "heif-enc -q 90 {in} -o {out}", "heic", 12},
        THeifCase{"HeicAlpha", TSource::Alpha, "heif-enc -q 90 {in} -o {out}", "heic", 12},
        THeifCase{"HeicPremultiplied", TSource::Premultiplied,
                  "heif-enc -q 90 --premultiplied-alpha {in} -o {out}", "heic", 16},
        THeifCase{"Heic10Bit", TSource::Deep, "heif-enc -b 10 -q 90 {in} -o {out}", "heic", 12},
        // Lossless coding of the colour planes; libheif 1.15's conversion of
        // RGB to them and back is one off here and there.
        THeifCase{"HeicLossless", TSource::Opaque,
                  "heif-enc -L -p chroma=444 "
                  "--matrix_coefficients=0 {in} -o {out}",
                  "heic", 1},
        THeifCase{"HeicImageMagick", TSource::Opaque, "convert {in} -quality 90 {out}", "heic", 12},
        THeifCase{"Avif", TSource::Opaque, "heif-enc -A -q 90 {in} -o {out}", "avif", 12},
        THeifCase{"Avif420", TSource::Opaque, "heif-enc -A -q 90 -p chroma=420 {in} -o {out}",
                  "avif", 12},
        THeifCase{"AvifAlpha", TSource::Alpha, "heif-enc -A -q 90 {in} -o {out}", "avif", 12},
        THeifCase{"AvifLossless", TSource::Opaque,
                  "heif-enc -A -L -p chroma=444 "
                  "--matrix_coefficients=0 {in} -o {out}",
                  "avif", 1},
        THeifCase{"AvifImageMagick", TSource::Opaque, "convert {in} -quality 90 {out}", "avif",
                  12}),
    [](const testing::TestParamInfo<THeifCase>& info) { return std::string(info.param.Name); });

// --- Files written through libheif's encoder, with turns and crops ------------

struct THeifUse {
  THeifUse() { heif_init(nullptr); }
  ~THeifUse() { heif_deinit(); }
};

extern "C" heif_error AppendBytes(heif_context*, const void* data, size_t size, void* bytes) {
  const auto* from = static_cast<const uint8_t*>(data);
  static_cast<TBytes*>(bytes)->insert(static_cast<TBytes*>(bytes)->end(), from, from + size);
  return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

// The picture (opaque) coded at quality 90, shown with the EXIF-style
// orientation (libheif writes irot and imir for it). An odd size is cropped
// from the coded even one by a clap property, or with grid set by a grid
// of one tile.
TBytes EncodeWithLibheif(const TBitmap& picture, heif_compression_format format, int orientation,
                         bool grid = false) {
  const THeifUse library;
#if defined(__SANITIZE_ADDRESS__)
  // libx265 3.5 keeps an allocation of every encoder it opens. Only these
  // tests encode HEVC; the program never does.
  const __lsan::ScopedDisabler leaksOfTheEncoder;
#endif
  const std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(),
                                                                       heif_context_free);
  heif_encoder* encoder = nullptr;
  EXPECT_EQ(heif_context_get_encoder_for_format(context.get(), format, &encoder).code,
            heif_error_Ok);
  const std::unique_ptr<heif_encoder, void (*)(heif_encoder*)> encoderOwner(encoder,
                                                                            heif_encoder_release);
  heif_encoder_set_lossy_quality(encoder, 90);

  heif_image* image = nullptr;
  heif_image_create(picture.Width(), picture.Height(), heif_colorspace_RGB,
                    heif_chroma_interleaved_RGB, &image);
  const std::unique_ptr<heif_image, void (*)(const heif_image*)> imageOwner(image,
                                                                            heif_image_release);
  heif_image_add_plane(image, heif_channel_interleaved, picture.Width(), picture.Height(), 8);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const TPixel p = picture.At(x, y);
      uint8_t* rgb = plane + y * stride + 3 * x;
      rgb[0] = PixelRed(p), rgb[1] = PixelGreen(p), rgb[2] = PixelBlue(p);
    }
  }

  const std::unique_ptr<heif_encoding_options, void (*)(heif_encoding_options*)> options(
      heif_encoding_options_alloc(), heif_encoding_options_free);
  options->image_orientation = heif_orientation(orientation);
  options->macOS_compatibility_workaround = grid;
  EXPECT_EQ(heif_context_encode_image(context.get(), image, encoder, options.get(), nullptr).code,
            heif_error_Ok);
  TBytes bytes;
  heif_writer writer{1, AppendBytes};
  EXPECT_EQ(heif_context_write(context.get(), &writer, &bytes).code, heif_error_Ok);
  return bytes;
}

const char* FormatName(heif_compression_format format) {
  return format == heif_compression_HEVC ? "Hevc" : "Av1";
}

class HeifOrientationTest
    : public testing::TestWithParam<std::tuple<heif_compression_format, int>> {};

// The turned file shows the plain file's picture turned as EXIF orientation
// would turn it, and as libheif's own decoder shows it.
TEST_P(HeifOrientationTest, ShowsTheCodedPictureTurned) {
  const auto [format, orientation] = GetParam();
  const TBitmap picture = SourcePicture(48, 32, TSource::Opaque);
  const TBytes plain = EncodeWithLibheif(picture, format, 1);
  const TBytes turned = EncodeWithLibheif(picture, format, orientation);
  EXPECT_EQ(HasBox(turned, "irot") || HasBox(turned, "imir"), orientation != 1);

  const std::optional<TPictureHeader> header = ReadHeifHeader(turned);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->Width, orientation >= 5 ? 32 : 48);
  EXPECT_EQ(header->Height, orientation >= 5 ? 48 : 32);

  const TBitmap decoded = DecodeHeif(turned);
  EXPECT_TRUE(test::SamePixels(decoded, OrientedBitmap(DecodeHeif(plain), orientation)));
  test::TTempDir dir;
  test::WriteTestFile(dir / "turned.heif", turned);
  EXPECT_TRUE(NearRgba(decoded, HeifConvert(dir, dir / "turned.heif"), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, HeifOrientationTest,
    testing::Combine(testing::Values(heif_compression_HEVC, heif_compression_AV1),
                     testing::Range(1, 9)),
    [](const testing::TestParamInfo<std::tuple<heif_compression_format, int>>& info) {
      return std::string(FormatName(std::get<0>(info.param))) + "_" +
             std::to_string(std::get<1>(info.param));
    });

class HeifCropTest : public testing::TestWithParam<bool> {};

// HEVC codes 4:2:0 in even sizes; an odd size is cropped from the next even
// one, by a clap property or by a grid that is one tile.
TEST_P(HeifCropTest, OddSizeIsCroppedFromTheCodedOne) {
  const bool grid = GetParam();
  const TBitmap picture = SourcePicture(23, 15, TSource::Opaque);
  const TBytes data = EncodeWithLibheif(picture, heif_compression_HEVC, 1, grid);
  EXPECT_TRUE(HasBox(data, grid ? "grid" : "clap"));
  const std::optional<TPictureHeader> header = ReadHeifHeader(data);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->Width, 23);
  EXPECT_EQ(header->Height, 15);
  const TBitmap decoded = DecodeHeif(data);
  EXPECT_TRUE(NearRgba(decoded, picture, 12));
  test::TTempDir dir;
  test::WriteTestFile(dir / "odd.heic", data);
  EXPECT_TRUE(NearRgba(decoded, HeifConvert(dir, dir / "odd.heic"), 0));
}

INSTANTIATE_TEST_SUITE_P(Ways, HeifCropTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Grid") : std::string("Clap");
                         });

// --- Damaged and hostile files ------------------------------------------------

const TBytes& PlainHeic() {
  static const TBytes file =
      EncodeWithLibheif(SourcePicture(64, 48, TSource::Opaque), heif_compression_HEVC, 1);
  return file;
}

const TBytes& PlainAvif() {
  static const TBytes file =
      EncodeWithLibheif(SourcePicture(64, 48, TSource::Opaque), heif_compression_AV1, 1);
  return file;
}

class HeifDamageTest : public testing::TestWithParam<heif_compression_format> {};

TEST_P(HeifDamageTest, EveryCutFileIsRefused) {
  const TBytes& data = GetParam() == heif_compression_HEVC ? PlainHeic() : PlainAvif();
  ASSERT_EQ(DecodeOutcome(data).Error, "");
  for (size_t length = 0; length < data.size(); ++length) {
    const TOutcome outcome = DecodeOutcome(TBytes(data.begin(), data.begin() + long(length)));
    ASSERT_EQ(outcome.Error.rfind("HEIF error: ", 0), 0u)
        << "cut to " << length << " bytes: " << outcome.Error;
    ASSERT_EQ(outcome.Printed, "") << "cut to " << length << " bytes";
  }
}

// Bytes changed anywhere, the coded data included: refused or decoded,
// never a word on the terminal (libde265 prints what it finds wrong in the
// parameter sets, dav1d what it finds wrong in the AV1 data).
TEST_P(HeifDamageTest, DamagedFilesPrintNothing) {
  const TBytes& data = GetParam() == heif_compression_HEVC ? PlainHeic() : PlainAvif();
  std::mt19937 random(5);
  int refused = 0;
  for (int round = 0; round < 1500; ++round) {
    TBytes damaged = data;
    for (int i = 0, n = 1 + int(random() % 4); i < n; ++i) {
      damaged[random() % damaged.size()] ^= uint8_t(1 + random() % 255);
    }
    const TOutcome outcome = DecodeOutcome(damaged);
    ASSERT_EQ(outcome.Printed, "") << "round " << round << ": " << outcome.Error;
    if (!outcome.Error.empty()) ++refused;
  }
  EXPECT_GT(refused, 100);
}

INSTANTIATE_TEST_SUITE_P(Formats, HeifDamageTest,
                         testing::Values(heif_compression_HEVC, heif_compression_AV1),
                         [](const testing::TestParamInfo<heif_compression_format>& info) {
                           return std::string(FormatName(info.param));
                         });

TEST(HeifDecoderTest, OtherDataIsRefusedWithLibheifsWords) {
  for (const TBytes& data : {TBytes{}, TBytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0}}) {
    EXPECT_EQ(DecodeOutcome(data).Error, "HEIF error: Invalid input: No 'ftyp' box");
    EXPECT_FALSE(ReadHeifHeader(data).has_value());
  }
}

// The file with every ispe property (the coded size) set to width x height.
TBytes WithImageSize(TBytes data, uint32_t width, uint32_t height) {
  int changed = 0;
  for (size_t at = 4; at + 16 <= data.size(); ++at) {
    if (std::memcmp(&data[at], "ispe", 4) != 0) continue;
    for (int i = 0; i < 4; ++i) {
      data[at + 8 + size_t(i)] = uint8_t(width >> (24 - 8 * i));
      data[at + 12 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
    }
    ++changed;
  }
  EXPECT_GT(changed, 0) << "no ispe box";
  return data;
}

struct TSizeCase {
  uint32_t Width, Height;
  bool HeaderReads;
  const char* Error;  // the start of it; nullptr: not decoded here
};

void PrintTo(const TSizeCase& c, std::ostream* os) {
  *os << c.Width << "x" << c.Height;
}

class HeifSizeTest : public testing::TestWithParam<TSizeCase> {};

TEST_P(HeifSizeTest, LargeSizesAreRefusedBeforeDecoding) {
  const TSizeCase& c = GetParam();
  const TBytes data = WithImageSize(PlainHeic(), c.Width, c.Height);
  const std::optional<TPictureHeader> header = ReadHeifHeader(data);
  ASSERT_EQ(header.has_value(), c.HeaderReads);
  if (header) {
    EXPECT_EQ(header->Width, c.Width);
    EXPECT_EQ(header->Height, c.Height);
  }
  if (c.Error == nullptr) return;
  const std::optional<int64_t> growth = test::PeakMemoryGrowthKiB([&] {
    const TOutcome outcome = DecodeOutcome(data);
    EXPECT_EQ(outcome.Error.rfind(c.Error, 0), 0u) << outcome.Error;
  });
  ASSERT_TRUE(growth.has_value());
  EXPECT_LT(*growth, 64 << 10) << "peak memory grew by " << *growth << " KiB";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HeifSizeTest,
    testing::Values(
        // libheif's own limit, set to MaxPictureSide: the boxes are not read.
        TSizeCase{40000, 48, false,
                  "HEIF error: Memory allocation error: Security limit exceeded: Image size "
                  "40000x48 exceeds the maximum image size 32767x32767"},
        TSizeCase{32768, 48, false, "HEIF error: Memory allocation error: Security limit exceeded"},
        TSizeCase{48, 32768, false, "HEIF error: Memory allocation error: Security limit exceeded"},
        // 32767 is read (libheif decodes the coded picture, whatever the
        // box says).
        TSizeCase{32767, 48, true, nullptr}, TSizeCase{48, 32767, true, nullptr},
        TSizeCase{20000, 20000, true,
                  "HEIF picture size 20000 x 20000 is too large: its pixels would need more than "
                  "512 MiB"}));

// libheif allocates a grid's canvas at the size the grid's data gives, here
// 11000 x 11000 (484 MB) for a 23 x 15 image. The grid is changed in the
// file's meta box, or in a copy of that box after the file's end, which is
// the one libheif reads.
class HeifGridTest : public testing::TestWithParam<bool> {};

TEST_P(HeifGridTest, GridLargerThanTheImageIsRefusedBeforeDecoding) {
  const bool secondMeta = GetParam();
  TBytes data =
      EncodeWithLibheif(SourcePicture(23, 15, TSource::Opaque), heif_compression_HEVC, 1, true);
  const auto metaType = std::search(data.begin(), data.end(), "meta", "meta" + 4);
  ASSERT_NE(metaType, data.end());
  const size_t metaAt = size_t(metaType - data.begin()) - 4;
  const size_t metaSize = size_t(data[metaAt]) << 24 | size_t(data[metaAt + 1]) << 16 |
                          size_t(data[metaAt + 2]) << 8 | data[metaAt + 3];
  size_t changedAt = 0;
  if (secondMeta) {
    changedAt = data.size();
    data.insert(data.end(), data.begin() + long(metaAt), data.begin() + long(metaAt + metaSize));
  }
  const auto idat = std::search(data.begin() + long(changedAt), data.end(), "idat", "idat" + 4);
  ASSERT_NE(idat, data.end());
  // Version, flags, rows, columns, then 16-bit sides.
  const size_t sides = size_t(idat - data.begin()) + 4 + 4;
  ASSERT_EQ(data[sides] << 8 | data[sides + 1], 23);
  for (const size_t at : {sides, sides + 2}) data[at] = 11000 >> 8, data[at + 1] = 11000 & 255;

  const std::optional<int64_t> growth = test::PeakMemoryGrowthKiB([&] {
    EXPECT_EQ(DecodeOutcome(data).Error,
              "HEIF error: a grid or overlay of 11000 x 11000 is larger than the image, 23 x 15");
  });
  ASSERT_TRUE(growth.has_value());
  EXPECT_LT(*growth, 64 << 10) << "peak memory grew by " << *growth << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Places, HeifGridTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "InASecondMetaBox" : "InTheMetaBox";
                         });

// The file's SPS replaced by one of the same length that libde265 reads
// whole and then refuses, printing why.
TEST(HeifDecoderTest, ParameterSetsLibde265WouldComplainOfAreRefusedQuietly) {
  TBytes data = PlainHeic();
  const auto hvcC = std::search(data.begin(), data.end(), "hvcC", "hvcC" + 4);
  ASSERT_NE(hvcC, data.end());
  // Past the box type: 22 bytes, the array count, then arrays of units.
  size_t at = size_t(hvcC - data.begin()) + 4 + 23;
  size_t sps = 0, spsLength = 0;
  for (int array = 0; array < data[at - 1] && sps == 0; ++array) {
    const unsigned units = unsigned(data[at + 1] << 8 | data[at + 2]);
    at += 3;
    for (unsigned unit = 0; unit < units; ++unit) {
      const size_t length = size_t(data[at] << 8 | data[at + 1]);
      if ((data[at + 2] >> 1 & 0x3F) == 33) sps = at + 2, spsLength = length;
      at += 2 + length;
    }
  }
  ASSERT_NE(sps, 0u);
  test::THevcSpsMaker maker;
  maker.Width = 68;  // not a whole number of 8-pixel coding blocks
  maker.Height = 48;
  TBytes replacement = maker.Nal();
  ASSERT_LE(replacement.size(), spsLength);
  replacement.resize(spsLength, 0);
  std::copy(replacement.begin(), replacement.end(), data.begin() + long(sps));

  const TOutcome outcome = DecodeOutcome(data);
  EXPECT_EQ(outcome.Error,
            "HEIF error: HEVC parameters are damaged: the picture size 68 x 48 is not a whole "
            "number of coding blocks");
  EXPECT_EQ(outcome.Printed, "");
}

// --- Threads and memory -------------------------------------------------------

TEST(HeifDecoderTest, DecodesOnSeveralThreadsAtOnce) {
  const std::vector<TBytes> files = {
      PlainHeic(), PlainAvif(),
      EncodeWithLibheif(SourcePicture(40, 24, TSource::Opaque), heif_compression_HEVC, 6)};
  std::vector<TBitmap> expected;
  for (const TBytes& file : files) expected.push_back(DecodeHeif(file));
  std::vector<int> mismatches(6, 0);
  {
    std::vector<std::jthread> threads;
    for (size_t t = 0; t < mismatches.size(); ++t) {
      threads.emplace_back([&, t] {
        for (size_t round = 0; round < 12; ++round) {
          const size_t i = (t + round) % files.size();
          const TBitmap decoded = DecodeHeif(files[i]);
          if (decoded.Width() != expected[i].Width() ||
              !std::equal(decoded.Pixels(), decoded.Pixels() + decoded.Width() * decoded.Height(),
                          expected[i].Pixels())) {
            ++mismatches[t];
          }
        }
      });
    }
  }
  for (size_t t = 0; t < mismatches.size(); ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace vemlo

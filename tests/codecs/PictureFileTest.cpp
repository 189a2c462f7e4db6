/*
 * Checks how a picture file is read from disk: the extension of its name picks the decoder, and
 * that decoder's picture or error comes back. The tests write sample bytes under a chosen name
 * into a temporary directory, read the file, and compare the result with what the decoder or
 * metafile player makes of the same bytes directly. Refusals are compared as text, through a
 * helper that turns a thrown ECodecError into its message. Two further tests need no files: they
 * check the lookup from extension to format and the file mask built from the codec table.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "codecs/BmpDecoder.h"
#include "codecs/CodecError.h"
#include "codecs/JpegDecoder.h"
#include "codecs/PictureCodecs.h"
#include "codecs/PictureFile.h"
#include "codecs/PngDecoder.h"
#include "codecs/metafile/Metafile.h"

namespace vemlo {
namespace {

// Returns the message of the ECodecError thrown, or an empty string when the file reads. An
// exception of another type is not caught here and fails the test.
std::string ReadError(const std::filesystem::path& path) {
  try {
    ReadPictureFile(path);
    return "";
  } catch (const ECodecError& e) {
    return e.what();
  }
}

enum class TDecoder { Jpeg, Bmp, Png };

// Name is what the file is called in the temporary directory and Sample is where its bytes come
// from. Keeping them apart lets one sample be read under differently spelled extensions.
struct TNamedFile {
  const char* Name;
  const char* Sample;
  TDecoder Decoder;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const TNamedFile& f, std::ostream* os) {
  *os << f.Name;
}

class PictureFileTest : public testing::TestWithParam<TNamedFile> {};

TEST_P(PictureFileTest, ChoosesDecoderByExtensionInAnyCase) {
  const TNamedFile& c = GetParam();
  test::TTempDir dir;
  const std::vector<uint8_t> data = test::Sample(c.Sample);
  ASSERT_FALSE(data.empty());
  test::WriteTestFile(dir / c.Name, data);
  // The expected picture bypasses the file reader: the decoder named by the case gets the bytes
  // directly, so a wrong choice by extension shows up as an error or as different pixels.
  const TBitmap expected = c.Decoder == TDecoder::Jpeg  ? DecodeJpeg(data)
                           : c.Decoder == TDecoder::Bmp ? DecodeBmp(data)
                                                        : DecodePng(data);
  EXPECT_TRUE(test::SamePixels(ReadPictureFile(dir / c.Name), expected));
}

INSTANTIATE_TEST_SUITE_P(Names, PictureFileTest,
                         testing::Values(TNamedFile{"a.jpg", "quad-baseline.jpg", TDecoder::Jpeg},
                                         TNamedFile{"a.JPG", "quad-progressive.jpg",
                                                    TDecoder::Jpeg},
                                         TNamedFile{"a.jpeg", "quad-cmyk.jpg", TDecoder::Jpeg},
                                         TNamedFile{"a.JpEg", "grays-gray.jpg", TDecoder::Jpeg},
                                         TNamedFile{"a.b.bmp", "quad-4.bmp", TDecoder::Bmp},
                                         TNamedFile{"A.BMP", "quad-rle8.bmp", TDecoder::Bmp},
                                         TNamedFile{"a.png", "ramp-rgb.png", TDecoder::Png},
                                         TNamedFile{"a.PnG", "quad-palette.png", TDecoder::Png}));

struct TRefusedName {
  const char* Name;
  const char* Error;
};

void PrintTo(const TRefusedName& r, std::ostream* os) {
  *os << r.Name;
}

class PictureFileRefusedTest : public testing::TestWithParam<TRefusedName> {};

// Decided from the name alone: the files do not exist.
TEST_P(PictureFileRefusedTest, SaysWhy) {
  test::TTempDir dir;
  // Nothing was written to dir, so a reader that opened the file before looking at its extension
  // would report a missing file instead of these messages.
  EXPECT_EQ(ReadError(dir / GetParam().Name), GetParam().Error);
}

// The extension is what follows the last dot, quoted with its case kept: "a.jpg.tmp" gives '.tmp'
// and "a.PSD" gives '.PSD'. A name that only starts with a dot, such as ".bmp", has no extension
// by the rules of std::filesystem.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureFileRefusedTest,
    testing::Values(TRefusedName{"a.xyz", "Unknown picture file extension '.xyz'"},
                    TRefusedName{"a.PSD", "Unknown picture file extension '.PSD'"},
                    TRefusedName{"a.jpg.tmp", "Unknown picture file extension '.tmp'"},
                    TRefusedName{"a.jpgx", "Unknown picture file extension '.jpgx'"},
                    TRefusedName{"noextension", "Unknown picture file extension ''"},
                    TRefusedName{".bmp", "Unknown picture file extension ''"}));

TEST(PictureFormat, NamedByTheExtensionInAnyCase) {
  struct TCase {
    const char* Extension;
    std::optional<TPictureFormat> Format;
  };
  // The leading dot is optional, but only one is passed over and nothing is trimmed: "JPEG" and
  // ".jpg" are known, while "..jpg" and ".jpg " with its trailing space are not.
  const TCase cases[] = {
      {".jpg", TPictureFormat::Jpeg},
      {"JPEG", TPictureFormat::Jpeg},
      {".Bmp", TPictureFormat::Bmp},
      {"png", TPictureFormat::Png},
      {".ICO", TPictureFormat::Ico},
      {".emf", TPictureFormat::Metafile},
      {"WmF", TPictureFormat::Metafile},
      {".webp", TPictureFormat::Webp},
      {"GIF", TPictureFormat::Gif},
      {".tif", TPictureFormat::Tiff},
      {".TIFF", TPictureFormat::Tiff},
      {".heic", TPictureFormat::Heif},
      {"HEIF", TPictureFormat::Heif},
      {".Avif", TPictureFormat::Heif},
      {".psd", std::nullopt},
      {".jxl", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"..jpg", std::nullopt},
      {".jpg ", std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Extension);
    EXPECT_EQ(PictureFormatOfExtension(c.Extension), c.Format);
  }
}

// The mask lists the latest registered first: the picture kinds the
// slideshow has always read, then today's formats.
TEST(PictureFormat, TheMaskListsEveryExtensionTheLatestFirst) {
  EXPECT_EQ(PictureFileMask(),
            "*.avif;*.heif;*.heic;*.tiff;*.tif;*.gif;*.webp;*.png;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;"
            "*.wmf");
  for (const TPictureCodec& codec : PictureCodecs()) {
    SCOPED_TRACE(codec.Extension);
    // Comparing addresses demands the table's own entry. It also rules out an extension listed
    // twice, since both entries would look up to the same address and one of them would differ.
    EXPECT_EQ(PictureCodecOfExtension(codec.Extension), &codec);
    // A format's entry is its first extension's.
    const TPictureCodec& first = PictureCodecOf(codec.Format);
    EXPECT_EQ(first.Format, codec.Format);
    // Both pointers must lie in the one contiguous table for this order to mean anything; the
    // format's main entry is then at or before each of its other entries.
    EXPECT_LE(&first, &codec);
    EXPECT_EQ(first.Decode, codec.Decode);
  }
}

// Transparent pixels come out black, opaque ones as they are.
TEST(PictureFileTest, ReadsAnIconOverBlack) {
  test::TTempDir dir;
  test::WriteTestFile(dir / "alpha.ICO", test::Sample("alpha.ico"));
  const TBitmap picture = ReadPictureFile(dir / "alpha.ICO");
  ASSERT_EQ(picture.Width(), 20);
  ASSERT_EQ(picture.Height(), 20);
  EXPECT_EQ(picture.At(0, 0), PixelFromRGB(0, 0, 0));
  EXPECT_EQ(picture.At(19, 19), PixelFromRGB(0, 0, 0));
  EXPECT_EQ(picture.At(10, 10), PixelFromRGB(255, 0, 0));
}

// Both metafile kinds, at the size the file gives, as the player draws them
// onto a black bitmap of that size.
TEST(PictureFileTest, PlaysAMetafileAtItsOwnSize) {
  for (const char* name : {"lo-drawing.emf", "lo-drawing.wmf"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> data = test::DataFile(name);
    // The size comes from the parsed file, so the expected bitmap is built without ReadPictureFile
    // and would reveal a reader that scaled the drawing or cut it.
    const TMetafile metafile = ParseMetafile(data);
    TBitmap expected(metafile.Width, metafile.Height);
    PlayMetafile(metafile, expected, expected.BoundsRect());
    test::TTempDir dir;
    test::WriteTestFile(dir / name, data);
    const TBitmap picture = ReadPictureFile(dir / name);
    EXPECT_TRUE(test::SamePixels(picture, expected));
    // The drawing's shapes cover thousands of pixels.
    int drawn = 0;
    // Counts the pixels that are not black. Two blank bitmaps would pass the comparison above, so
    // this count shows that something was really drawn.
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) drawn += picture.At(x, y) != 0;
    EXPECT_GT(drawn, 5000);
  }
}

TEST(PictureFileTest, MissingFileNamesPathAndReason) {
  test::TTempDir dir;
  EXPECT_EQ(ReadError(dir / "gone.jpg"),
            "Cannot read '" + (dir / "gone.jpg").string() + "': No such file or directory");
}

// The extension decides, not the contents; the decoder's error comes through
// unchanged.
TEST(PictureFileTest, ContentsOfAnotherKind) {
  test::TTempDir dir;
  test::WriteTestFile(dir / "bmp.jpg", test::Sample("quad-24.bmp"));
  test::WriteTestFile(dir / "jpg.bmp", test::Sample("quad-baseline.jpg"));
  // rfind with position 0 is a test of how the text starts: it gives 0 on a match and npos
  // otherwise. Only the start is compared because an error number follows it.
  EXPECT_EQ(ReadError(dir / "bmp.jpg").rfind("JPEG error #", 0), 0u);
  EXPECT_EQ(ReadError(dir / "jpg.bmp"), "Not a BMP file: it does not start with \"BM\"");
}

}  // namespace
}  // namespace vemlo

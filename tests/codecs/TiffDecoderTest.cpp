/*
 * Checks DecodeTiff and ReadTiffHeader against three kinds of input: sample files with a reference
 * decode, small files put together in memory by GrayTiff and Tiff, and samples that are cut short
 * or have bytes overwritten. libtiff is also called directly, to confirm how a sample is stored
 * and where its data ends. Failures go through DecodeError, which turns a decode into its message
 * so that tests can match how it starts. Tests of files that claim huge pictures also measure peak
 * memory, since a correct message that comes after a huge allocation is still a failure.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "AlphaTestSupport.h"
#include "CodecTestSupport.h"
#include "codecs/CodecError.h"
#include "codecs/TiffDecoder.h"
#include "tests/support/HostilePictures.h"

namespace vemlo {
namespace {

// An empty result means that the data decoded, which the test of cut files relies on.
std::string DecodeError(const std::vector<uint8_t>& data) {
  return test::DecodeErrorOf(DecodeTiff, data);
}

// How a sample's first page is stored, as libtiff reads its tags.
struct TTiffTraits {
  uint16_t Compression = 0;
  uint16_t Photometric = 0;
  uint16_t BitsPerSample = 0;
  bool Tiled = false;
  bool Planar = false;  // one plane a sample
  uint16_t Alpha = 0;   // the first extra sample: EXTRASAMPLE_*, 0 when none
  uint16_t Orientation = ORIENTATION_TOPLEFT;
  int Pages = 1;

  // Comparing every field at once lets the sample test check storage with a single EXPECT_EQ.
  bool operator==(const TTiffTraits&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints the tags by name when a comparison
// fails, in place of raw bytes.
void PrintTo(const TTiffTraits& t, std::ostream* os) {
  *os << "compression " << t.Compression << ", photometric " << t.Photometric << ", "
      << t.BitsPerSample << " bits" << (t.Tiled ? ", tiled" : "") << (t.Planar ? ", planar" : "")
      << ", alpha " << t.Alpha << ", orientation " << t.Orientation << ", " << t.Pages << " pages";
}

TTiffTraits TraitsOf(const std::string& file) {
  // unique_ptr does not call its deleter on a null pointer, so a failed open never reaches
  // TIFFClose.
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(
      TIFFOpen((test::SamplesDir() / file).c_str(), "r"), TIFFClose);
  TTiffTraits traits;
  if (!tiff) {
    // The ASSERT macros return without a value and cannot be used here, so the failure is recorded
    // and default traits go back to the caller.
    ADD_FAILURE() << "libtiff cannot open " << file;
    return traits;
  }
  uint16_t planar = 0, extraCount = 0;
  uint16_t* extra = nullptr;
  // The Defaulted calls fill in the TIFF default when a tag is absent. Photometric is read with
  // the plain call, which leaves the 0 set above if the tag is missing.
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_COMPRESSION, &traits.Compression);
  TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &traits.Photometric);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &traits.BitsPerSample);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
  // The array belongs to libtiff and lives no longer than the open handle, so its first value is
  // copied out before the function returns.
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &traits.Orientation);
  traits.Tiled = TIFFIsTiled(tiff.get()) != 0;
  traits.Planar = planar == PLANARCONFIG_SEPARATE;
  traits.Alpha = extraCount > 0 ? extra[0] : 0;
  traits.Pages = TIFFNumberOfDirectories(tiff.get());
  return traits;
}

struct TTiffSample {
  const char* File;
  TTiffTraits Traits;
  // The two JPEG samples are given 2, three of the four alpha samples 1, and the others 0.
  int ColourTolerance;  // against ImageMagick's decode
};

void PrintTo(const TTiffSample& s, std::ostream* os) {
  *os << s.File;
}

class TiffSampleTest : public testing::TestWithParam<TTiffSample> {};

TEST_P(TiffSampleTest, DecodesAsImageMagickDoes) {
  const TTiffSample& s = GetParam();
  // Checked first so that a sample regenerated with another compression or layout is noticed, and
  // does not quietly stop covering its case.
  EXPECT_EQ(TraitsOf(s.File), s.Traits);
  const std::vector<uint8_t> data = test::Sample(s.File);
  const TBitmap reference = test::ReferenceOf(s.File);
  EXPECT_TRUE(test::NearRgba(DecodeTiff(data), reference, s.ColourTolerance));
  // The header's sides are compared without a swap: the samples are stored top-left or
  // bottom-left, and flipping rows leaves width and height as they are.
  const std::optional<TPictureHeader> header = ReadTiffHeader(data);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->Width, reference.Width());
  EXPECT_EQ(header->Height, reference.Height());
  EXPECT_GT(header->DecoderBytes, 0u);
}

// Jpeg is the newer TIFF JPEG scheme, not COMPRESSION_OJPEG. The type is that of the tag values,
// so the constants fit TTiffTraits without narrowing.
constexpr uint16_t None = COMPRESSION_NONE, Lzw = COMPRESSION_LZW, Zip = COMPRESSION_ADOBE_DEFLATE,
                   PackBits = COMPRESSION_PACKBITS, Jpeg = COMPRESSION_JPEG,
                   Group4 = COMPRESSION_CCITTFAX4;
// Black and White name the colour that sample value 0 stands for.
constexpr uint16_t Rgb = PHOTOMETRIC_RGB, Black = PHOTOMETRIC_MINISBLACK,
                   White = PHOTOMETRIC_MINISWHITE, Palette = PHOTOMETRIC_PALETTE,
                   Cmyk = PHOTOMETRIC_SEPARATED, YCbCr = PHOTOMETRIC_YCBCR;
// Associated alpha means that the stored colours are already multiplied by it.
constexpr uint16_t Assoc = EXTRASAMPLE_ASSOCALPHA, Unassoc = EXTRASAMPLE_UNASSALPHA;

// The values go into TTiffTraits by position, so the parameters must keep the order of its fields;
// tiled and planar are both bool, and swapping them would still compile.
TTiffTraits Traits(uint16_t compression, uint16_t photometric, uint16_t bits, bool tiled = false,
                   bool planar = false, uint16_t alpha = 0,
                   uint16_t orientation = ORIENTATION_TOPLEFT, int pages = 1) {
  return {compression, photometric, bits, tiled, planar, alpha, orientation, pages};
}

// ramp-alpha, ramp-assoc, grays-alpha and grays-assoc are at alpha 50%;
// the colour of unassociated alpha comes back from libtiff's premultiplied
// values, within 1.
INSTANTIATE_TEST_SUITE_P(
    Samples, TiffSampleTest,
    testing::Values(TTiffSample{"quad-none.tif", Traits(None, Palette, 2), 0},
                    TTiffSample{"ramp-lzw.tif", Traits(Lzw, Rgb, 8), 0},
                    TTiffSample{"ramp-lzw-predictor.tif", Traits(Lzw, Rgb, 8), 0},
                    TTiffSample{"ramp-zip.tif", Traits(Zip, Rgb, 8), 0},
                    TTiffSample{"ramp-packbits.tif", Traits(PackBits, Rgb, 8), 0},
                    TTiffSample{"ramp-zstd.tif", Traits(COMPRESSION_ZSTD, Rgb, 8), 0},
                    TTiffSample{"ramp-lzma.tif", Traits(COMPRESSION_LZMA, Rgb, 8), 0},
                    TTiffSample{"quad-jpeg.tif", Traits(Jpeg, Rgb, 8), 2},
                    TTiffSample{"quad-ycbcr-jpeg.tif", Traits(Jpeg, YCbCr, 8), 2},
                    TTiffSample{"ramp-16.tif", Traits(None, Rgb, 16), 0},
                    TTiffSample{"grays-gray.tif", Traits(Zip, Black, 8), 0},
                    TTiffSample{"grays-gray16.tif", Traits(Zip, Black, 16), 0},
                    TTiffSample{"quad-palette.tif", Traits(Zip, Palette, 2), 0},
                    TTiffSample{"ramp-palette.tif", Traits(None, Palette, 8), 0},
                    TTiffSample{"bits-bilevel.tif", Traits(None, Black, 1), 0},
                    TTiffSample{"bits-group4.tif", Traits(Group4, White, 1), 0},
                    TTiffSample{"quad-cmyk.tif", Traits(Zip, Cmyk, 8), 0},
                    TTiffSample{"quad-tiled.tif", Traits(Zip, Palette, 2, true), 0},
                    TTiffSample{"ramp-tiled.tif", Traits(None, Rgb, 8, true), 0},
                    TTiffSample{"ramp-planar.tif", Traits(None, Rgb, 8, false, true), 0},
                    TTiffSample{"ramp-bottomleft.tif",
                                Traits(None, Rgb, 8, false, false, 0, ORIENTATION_BOTLEFT), 0},
                    TTiffSample{"quad-multipage.tif",
                                Traits(Zip, Palette, 2, false, false, 0, ORIENTATION_TOPLEFT, 2),
                                0},
                    TTiffSample{"ramp-alpha.tif", Traits(None, Rgb, 8, false, false, Unassoc), 1},
                    TTiffSample{"ramp-assoc.tif", Traits(None, Rgb, 8, false, false, Assoc), 1},
                    TTiffSample{"grays-alpha.tif", Traits(Zip, Black, 8, false, false, Unassoc), 0},
                    TTiffSample{"grays-assoc.tif", Traits(Zip, Black, 8, false, false, Assoc), 1}));

// 50% of 255 is 127.5, which is expected as 128. Samples without an alpha channel must come out at
// 255.
TEST(TiffDecoderTest, AlphaSamplesAreHalfTransparentAndOthersOpaque) {
  for (const auto& [file, alpha] :
       {std::pair{"ramp-alpha.tif", 128}, std::pair{"ramp-assoc.tif", 128},
        std::pair{"grays-alpha.tif", 128}, std::pair{"grays-assoc.tif", 128},
        std::pair{"ramp-lzw.tif", 255}, std::pair{"quad-palette.tif", 255}}) {
    const TBitmap bitmap = DecodeTiff(test::Sample(file));
    // An empty bitmap would skip the loop below and pass.
    ASSERT_FALSE(bitmap.Empty()) << file;
    for (int i = 0; i < bitmap.Width() * bitmap.Height(); ++i) {
      ASSERT_EQ(test::PixelAlpha(bitmap.Pixels()[i]), alpha) << file << " pixel " << i;
    }
  }
}

// quad-multipage.tif holds quad, then grays.
TEST(TiffDecoderTest, FirstPageOfSeveral) {
  TBitmap quad = test::MakeBitmap(test::Quad);
  // The file stores no alpha, so the expected pixels are made opaque before an exact comparison. A
  // decoder that took the second page would fail it.
  for (int i = 0; i < quad.Width() * quad.Height(); ++i) quad.Pixels()[i] |= 0xFF000000;
  EXPECT_TRUE(test::SamePixels(DecodeTiff(test::Sample("quad-multipage.tif")), quad));
}

// White pictures, which each compression holds in about as few bytes as it
// can, must pass the check of the data against the picture's size.
TEST(TiffDecoderTest, CompressionsAtTheirBestDecode) {
  for (const char* file :
       {"white-LZW.tif", "white-Zip.tif", "white-Zstd.tif", "white-RLE.tif", "white-Group4.tif"}) {
    const std::vector<uint8_t> data = test::Sample(file);
    // 6 million pixels in a thirtieth of a byte each or less.
    EXPECT_LT(data.size(), 200'000u) << file;
    const TBitmap bitmap = DecodeTiff(data);
    // The size is settled before the count below, which reads 6 million pixels whatever the bitmap
    // really holds.
    ASSERT_EQ(bitmap.Width(), 3000) << file;
    ASSERT_EQ(bitmap.Height(), 2000) << file;
    const TPixel white = test::PixelFromRGBA(255, 255, 255, 255);
    EXPECT_EQ(std::count(bitmap.Pixels(), bitmap.Pixels() + 3000 * 2000, white), 3000 * 2000)
        << file;
  }
}

// A little-endian TIFF file: the header, data at offset 8, then one
// directory of entries of one value each (SHORT or LONG), held in the entry.
struct TEntry {
  uint16_t Tag;
  uint16_t Type;  // 3 SHORT, 4 LONG
  uint32_t Value;
};

// The entries are taken by value because they are sorted here. With 6 bytes of data the directory
// starts at 14; with 5 it also starts at 14, after one byte of padding.
std::vector<uint8_t> Tiff(std::vector<TEntry> entries, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out = {'I', 'I', 42, 0};
  // TIFF wants directories on an even offset, hence the remainder added.
  const uint32_t directory = uint32_t(8 + data.size() + data.size() % 2);
  test::PutLittleEndian32(out, directory);
  out.insert(out.end(), data.begin(), data.end());
  // Adds the zero padding byte when the data has an odd length, and otherwise changes nothing.
  out.resize(directory);
  // TIFF requires a directory's entries in ascending tag order, and callers list theirs in any
  // order.
  std::sort(entries.begin(), entries.end(),
            [](const TEntry& a, const TEntry& b) { return a.Tag < b.Tag; });
  test::PutLittleEndian16(out, unsigned(entries.size()));
  for (const TEntry& e : entries) {
    test::PutLittleEndian16(out, e.Tag);
    test::PutLittleEndian16(out, e.Type);
    test::PutLittleEndian32(out, 1);
    // A SHORT can be written as 32 bits too: in little-endian order its two bytes come first,
    // where a reader expects them, and the rest is zero.
    test::PutLittleEndian32(out, e.Value);
  }
  test::PutLittleEndian32(out, 0);  // no next directory
  return out;
}

constexpr uint16_t Short = 3, Long = 4;

// A gray picture of 8 bits a sample, in one strip of data (or tile, when
// more has a tile size); more adds entries or replaces them.
std::vector<uint8_t> GrayTiff(uint32_t width, uint32_t height, uint16_t compression,
                              const std::vector<uint8_t>& data, std::vector<TEntry> more = {}) {
  // These describe one 8-bit gray sample a pixel, with 0 as black. The sizes are written as given,
  // so they can claim far more than data holds.
  std::vector<TEntry> entries = {
      {TIFFTAG_IMAGEWIDTH, Long, width},   {TIFFTAG_IMAGELENGTH, Long, height},
      {TIFFTAG_BITSPERSAMPLE, Short, 8},   {TIFFTAG_COMPRESSION, Short, compression},
      {TIFFTAG_PHOTOMETRIC, Short, Black}, {TIFFTAG_SAMPLESPERPIXEL, Short, 1},
  };
  // A tile width in more decides which pair of offset and byte count tags is written, so that a
  // file does not describe strips and tiles at once.
  const bool tiled = std::any_of(more.begin(), more.end(),
                                 [](const TEntry& e) { return e.Tag == TIFFTAG_TILEWIDTH; });
  if (tiled) {
    entries.push_back({TIFFTAG_TILEOFFSETS, Long, 8});
    entries.push_back({TIFFTAG_TILEBYTECOUNTS, Long, uint32_t(data.size())});
  } else {
    // The offset is 8 because Tiff puts the data straight after the header. Rows per strip equal
    // to the height makes the picture one strip.
    entries.push_back({TIFFTAG_STRIPOFFSETS, Long, 8});
    entries.push_back({TIFFTAG_ROWSPERSTRIP, Long, height});
    entries.push_back({TIFFTAG_STRIPBYTECOUNTS, Long, uint32_t(data.size())});
  }
  for (const TEntry& entry : more) {
    // Replacing by tag keeps each tag to one entry. The fax case changes 8 bits a sample to 1 this
    // way, and another test overstates the strip's byte count.
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const TEntry& e) { return e.Tag == entry.Tag; });
    if (same != entries.end()) {
      *same = entry;
    } else {
      entries.push_back(entry);
    }
  }
  return Tiff(entries, data);
}

TEST(TiffDecoderTest, HandMadeGrayPictureDecodes) {
  // This also vouches for GrayTiff: if its plain files did not decode, the refusals below could
  // come from a malformed file and not from the sizes.
  const std::vector<uint8_t> grays = {0, 100, 200, 255, 30, 60};
  TBitmap expected(3, 2);
  for (size_t i = 0; i < grays.size(); ++i) {
    expected.Pixels()[i] = test::PixelFromRGBA(grays[i], grays[i], grays[i], 255);
  }
  EXPECT_TRUE(test::SamePixels(DecodeTiff(GrayTiff(3, 2, None, grays)), expected));
}

// Far below the pictures claimed (hundreds of megabytes and more), far above
// what reading a directory takes.
constexpr int64_t MostGrowthKiB = 64 << 10;

struct THostileTiff {
  const char* Name;
  std::vector<uint8_t> Data;
  // Compared as a prefix, so a case may leave out a tail that it does not pin down.
  std::string Error;  // how the message starts
};

void PrintTo(const THostileTiff& h, std::ostream* os) {
  *os << h.Name;
}

class TiffHostileTest : public testing::TestWithParam<THostileTiff> {};

TEST_P(TiffHostileTest, RefusedWithoutAllocatingWhatItClaims) {
  const THostileTiff& h = GetParam();
  // Keeps the cases honest: the file itself is tiny, so large memory use can come only from what
  // it claims.
  ASSERT_LT(h.Data.size(), 1024u);
  std::string error;
  // The decode runs inside the measured call, and its message is carried out by reference to be
  // checked afterwards.
  const std::optional<int64_t> growth =
      test::PeakMemoryGrowthKiB([&] { error = DecodeError(h.Data); });
  EXPECT_EQ(error.rfind(h.Error, 0), 0u) << error;
  // No measurement counts as a failure, since the memory limit would otherwise go unchecked
  // without notice.
  ASSERT_TRUE(growth.has_value()) << "/proc/self/clear_refs or VmHWM is not available";
  // The limit is 65536 KiB. One 11500 x 11500 gray picture takes 132250000 bytes, about 129150
  // KiB, so allocating it would be caught.
  EXPECT_LT(*growth, MostGrowthKiB) << "peak memory grew by " << *growth << " KiB";
}

// Its length is the 64 that the messages below report as the data the file has.
const std::vector<uint8_t> SomeBytes(64, 0x55);

// The minimums expected for 11500 x 11500 agree with its 132250000 bytes divided and rounded up:
// by 8192 for LZW, 16144; by 1032 for deflate, 128150; by 32768 for Zstandard, 4036. Fax needs
// 11500 bits, so 1438 bytes. JPEG goes by area, 132250000 / 64 bits, which makes 258301 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, TiffHostileTest,
    testing::Values(
        THostileTiff{"size_100000", GrayTiff(100000, 100000, None, SomeBytes),
                     "TIFF picture size 100000 x 100000 is too large"},
        // 11500 x 11500 is within the limits: the data must hold it.
        THostileTiff{"uncompressed_11500", GrayTiff(11500, 11500, None, SomeBytes),
                     "TIFF picture size 11500 x 11500 is more than the file can hold: its rows "
                     "need at least 132250000 bytes of data, the file has "},
        THostileTiff{"lzw_11500", GrayTiff(11500, 11500, Lzw, SomeBytes),
                     "TIFF picture size 11500 x 11500 is more than the file can hold: its rows "
                     "need at least 16144 bytes of compressed data, the file has 64"},
        THostileTiff{"deflate_11500", GrayTiff(11500, 11500, Zip, SomeBytes),
                     "TIFF picture size 11500 x 11500 is more than the file can hold: its rows "
                     "need at least 128150 bytes of compressed data, the file has 64"},
        THostileTiff{"packbits_11500", GrayTiff(11500, 11500, PackBits, SomeBytes),
                     "TIFF picture size 11500 x 11500 is more than the file can hold"},
        THostileTiff{"zstd_11500", GrayTiff(11500, 11500, COMPRESSION_ZSTD, SomeBytes),
                     "TIFF picture size 11500 x 11500 is more than the file can hold: its rows "
                     "need at least 4036 bytes of compressed data, the file has 64"},
        // Fax compression takes a bit a row at the least.
        THostileTiff{"group4_11500",
                     GrayTiff(11500, 11500, Group4, SomeBytes, {{TIFFTAG_BITSPERSAMPLE, Short, 1}}),
                     "TIFF picture size 11500 x 11500 is more than the file can hold: its rows "
                     "need at least 1438 bytes of compressed data, the file has 64"},
        // JPEG takes a bit an 8 x 8 block at the least.
        THostileTiff{"jpeg_11500", GrayTiff(11500, 11500, COMPRESSION_JPEG, SomeBytes),
                     "TIFF picture size 11500 x 11500 is more than the file can hold: its rows "
                     "need at least 258301 bytes of compressed data, the file has 64"},
        THostileTiff{"unknown_compression_11500", GrayTiff(11500, 11500, 256, SomeBytes),
                     "TIFF error: the picture's compression, scheme 256, cannot be decoded"},
        // The strip's byte count says 64 but the file ends before them.
        THostileTiff{"strip_past_the_end", GrayTiff(11500, 11500, None, {}),
                     "TIFF picture size 11500 x 11500 is more than the file can hold"},
        // A 64 x 64 picture in one tile of 16384 x 16384 bytes.
        THostileTiff{
            "huge_tile",
            GrayTiff(64, 64, Lzw, SomeBytes,
                     {{TIFFTAG_TILEWIDTH, Long, 16384}, {TIFFTAG_TILELENGTH, Long, 16384}}),
            "TIFF picture size 64 x 64 is stored in tiles of 268435456 bytes, more than "
            "the 67108864 bytes allowed for it"},
        // 2000 x 2000 pixels of 4000 samples each, in one strip.
        THostileTiff{
            "many_samples",
            GrayTiff(2000, 2000, Lzw, SomeBytes,
                     {{TIFFTAG_SAMPLESPERPIXEL, Short, 4000}, {TIFFTAG_EXTRASAMPLES, Short, 0}}),
            "TIFF picture size 2000 x 2000 is stored in strips of 16000000000 bytes, "
            "more than the 67108864 bytes allowed for it"},
        // A strip a row for each of 65535 planes: over 2 billion strips, of
        // which the directory gives one.
        THostileTiff{"strip_table",
                     GrayTiff(1, 32767, None, SomeBytes,
                              {{TIFFTAG_SAMPLESPERPIXEL, Short, 65535},
                               {TIFFTAG_PLANARCONFIG, Short, PLANARCONFIG_SEPARATE},
                               {TIFFTAG_ROWSPERSTRIP, Long, 1}}),
                     "TIFF error: "}));

// libtiff cuts a strip byte count far above what the strip can need down
// to ten times the strip ("Limiting to ..."), through its error handler, and
// reads on: the error is that the strip still ends past the file.
TEST(TiffDecoderTest, ACutByteCountIsNotTheReasonGiven) {
  std::vector<uint8_t> rows;
  // In PackBits a control byte above 128 repeats the next byte 257 minus itself times: 0x9D is
  // 157, which gives 100, one full row.
  for (int y = 0; y < 100; ++y) rows.insert(rows.end(), {0x9D, 7});  // PackBits: 100 times 7
  // The real strip is 200 bytes. Even ten times the 10000 bytes it unpacks to is 100000, still far
  // beyond the end of the file.
  const std::vector<uint8_t> data =
      GrayTiff(100, 100, PackBits, rows, {{TIFFTAG_STRIPBYTECOUNTS, Long, 50'000'000}});
  const std::string error = DecodeError(data);
  EXPECT_EQ(error.rfind("TIFF error: Read error on strip 0", 0), 0u) << error;
  // The adjustment is reported through the same handler as the real error, so this makes sure that
  // it is not passed on as the cause.
  EXPECT_EQ(error.find("Limiting"), std::string::npos) << error;
}

// 11000 x 11000 deflated, a strip a row, every strip the same 200 bytes:
// the byte counts add up to 2.2 MB, enough for the rows, the file has 88 KB,
// not. Such a file used to go to libtiff, the picture allocated, and fail on
// its first strip.
TEST(TiffDecoderTest, StripsCountNoMoreDataThanTheFileHas) {
  constexpr uint32_t Rows = 11000;
  const std::vector<uint8_t> blob(200, 0x55);
  // The layout is fixed before anything is written: offsets at 208, counts at 44208, directory at
  // 88208. The appends below must follow this order and these sizes.
  const uint32_t offsets = 8 + 200, counts = offsets + 4 * Rows, directory = counts + 4 * Rows;
  std::vector<uint8_t> data = {'I', 'I', 42, 0};
  test::PutLittleEndian32(data, directory);
  data.insert(data.end(), blob.begin(), blob.end());
  // Every strip points at the same 200 bytes at offset 8, so the byte counts add up to far more
  // than the file holds.
  for (uint32_t i = 0; i < Rows; ++i) test::PutLittleEndian32(data, 8);
  for (uint32_t i = 0; i < Rows; ++i) test::PutLittleEndian32(data, 200);
  // Written out by hand because Tiff gives each entry a count of 1, while the two strip tables
  // need 11000. Nothing sorts these, so they are listed in ascending tag order.
  const std::vector<std::array<uint32_t, 4>> entries = {
      {TIFFTAG_IMAGEWIDTH, Long, 1, Rows},          {TIFFTAG_IMAGELENGTH, Long, 1, Rows},
      {TIFFTAG_BITSPERSAMPLE, Short, 1, 8},         {TIFFTAG_COMPRESSION, Short, 1, Zip},
      {TIFFTAG_PHOTOMETRIC, Short, 1, Black},       {TIFFTAG_STRIPOFFSETS, Long, Rows, offsets},
      {TIFFTAG_SAMPLESPERPIXEL, Short, 1, 1},       {TIFFTAG_ROWSPERSTRIP, Long, 1, 1},
      {TIFFTAG_STRIPBYTECOUNTS, Long, Rows, counts}};
  test::PutLittleEndian16(data, unsigned(entries.size()));
  for (const auto& [tag, type, count, value] : entries) {
    test::PutLittleEndian16(data, tag);
    test::PutLittleEndian16(data, type);
    test::PutLittleEndian32(data, count);
    test::PutLittleEndian32(data, value);
  }
  test::PutLittleEndian32(data, 0);
  std::string error;
  const std::optional<int64_t> growth =
      test::PeakMemoryGrowthKiB([&] { error = DecodeError(data); });
  // Deflate's best ratio of 1032 to 1 turns 121000000 bytes of rows into at least 117249. The file
  // is 88322 bytes long, and the message must quote that and not the 2200000 that the counts add
  // up to.
  EXPECT_EQ(error,
            "TIFF picture size 11000 x 11000 is more than the file can hold: its rows need "
            "at least 117249 bytes of compressed data, the file has " +
                std::to_string(data.size()))
      << error;
  ASSERT_TRUE(growth.has_value()) << "/proc/self/clear_refs or VmHWM is not available";
  // The picture would take 121000000 bytes, about 118000 KiB, well over the limit.
  EXPECT_LT(*growth, MostGrowthKiB) << "peak memory grew by " << *growth << " KiB";
}

TEST(TiffDecoderTest, TheHostileFilesHeadersAreRead) {
  // The same file as the lzw_11500 case: the header still reports the claimed size, although
  // decoding is refused.
  const std::optional<TPictureHeader> header =
      ReadTiffHeader(GrayTiff(11500, 11500, Lzw, SomeBytes));
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->Width, 11500);
  EXPECT_EQ(header->Height, 11500);
  // The product is 132250000, which fits in 32 unsigned bits.
  EXPECT_EQ(header->DecoderBytes, 11500u * 11500u);  // the one strip
}

// Where the strips' or tiles' data ends in a file, by libtiff.
uint64_t DataEnd(const std::string& file) {
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(
      TIFFOpen((test::SamplesDir() / file).c_str(), "r"), TIFFClose);
  uint64_t end = 0;
  // A caller sees 0 when the file did not open, and must check for it.
  if (!tiff) return end;
  const uint32_t units =
      TIFFIsTiled(tiff.get()) ? TIFFNumberOfTiles(tiff.get()) : TIFFNumberOfStrips(tiff.get());
  for (uint32_t i = 0; i < units; ++i) {
    // The largest end is kept, not the last one, because strips and tiles need not be stored in
    // the order of their numbers.
    end = std::max(end, TIFFGetStrileOffset(tiff.get(), i) + TIFFGetStrileByteCount(tiff.get(), i));
  }
  return end;
}

// Cut anywhere before the picture's data ends, a file is an error; cut
// after it, it may still decode (libtiff passes over tags whose values are
// missing, such as the resolution), and then to the whole picture.
TEST(TiffDecoderTest, CutsAreErrorsUntilThePictureIsWhole) {
  // Held for the whole test: a decode that fails must report through its error and print nothing.
  const test::TStderrCapture printed;
  for (const char* file :
       {"ramp-lzw.tif", "quad-palette.tif", "quad-tiled.tif", "quad-ycbcr-jpeg.tif",
        "bits-group4.tif", "ramp-planar.tif", "ramp-alpha.tif"}) {
    const std::vector<uint8_t> data = test::Sample(file);
    const uint64_t dataEnd = DataEnd(file);
    // The header alone takes 8 bytes, so a smaller end means that DataEnd found no data and the
    // final check would prove nothing.
    ASSERT_GT(dataEnd, 8u) << file;
    const TBitmap whole = DecodeTiff(data);
    // The file's full length stands for "no cut has decoded yet".
    size_t firstDecoded = data.size();
    for (size_t length = 0; length < data.size(); ++length) {
      const std::vector<uint8_t> cut(data.begin(), data.begin() + long(length));
      const std::string error = DecodeError(cut);
      if (error.empty()) {
        firstDecoded = std::min(firstDecoded, length);
        // DecodeError gives only the message, so the cut is decoded again to compare its pixels.
        ASSERT_TRUE(test::SamePixels(DecodeTiff(cut), whole)) << file << " cut at " << length;
        continue;
      }
      // Lengths go upwards, so once a cut has decoded, every longer one must decode too.
      ASSERT_LT(length, firstDecoded) << file << " cut at " << length << ": " << error;
      // Below 4 bytes the byte order mark and the number 42 are incomplete, so the data is not yet
      // recognised as TIFF.
      const bool known = error.rfind(length < 4 ? "Not a TIFF file" : "TIFF error: ", 0) == 0 ||
                         error.rfind("TIFF picture size ", 0) == 0;
      ASSERT_TRUE(known) << file << " cut at " << length << ": " << error;
    }
    // If the data ended at byte 500, for example, a cut to 499 that decoded would fail here.
    EXPECT_GE(firstDecoded, dataEnd) << file;
  }
  EXPECT_EQ(printed.Text(), "");
}

// A byte of a sample changed, or a value in its first directory.
struct TTiffDamage {
  const char* Name;
  const char* File;
  size_t At;  // from the start, or (Entry) the directory entry's value
  // A tag here makes the test ignore At and overwrite that entry's value; 0 means that the single
  // byte at At is changed.
  uint16_t Entry;
  uint32_t Value;
  std::string Error;  // how the message starts
};

void PrintTo(const TTiffDamage& d, std::ostream* os) {
  *os << d.Name;
}

// The offset of the value of the entry for tag in a little-endian file's
// first directory.
size_t EntryValueAt(const std::vector<uint8_t>& data, uint16_t tag) {
  const auto read16 = [&](size_t at) { return size_t(data[at] | data[at + 1] << 8); };
  // Bytes 4 to 7 of the header hold the directory's offset, put together here from two 16-bit
  // halves.
  const size_t directory = read16(4) | read16(6) << 16;
  for (size_t i = 0, count = read16(directory); i < count; ++i) {
    // Two bytes of entry count come first, then 12 bytes an entry: tag 2, type 2, count 4, value
    // 4. With a directory at 72, entry 1 starts at 86 and its value at 94.
    const size_t entry = directory + 2 + 12 * i;
    if (read16(entry) == tag) return entry + 8;
  }
  ADD_FAILURE() << "no entry for tag " << tag;
  // Offset 0 is the byte order mark and cannot be an entry's value, so the caller can take it as
  // not found.
  return 0;
}

class TiffDamageTest : public testing::TestWithParam<TTiffDamage> {};

TEST_P(TiffDamageTest, IsAClearError) {
  const TTiffDamage& d = GetParam();
  std::vector<uint8_t> data = test::Sample(d.File);
  // EntryValueAt and the overwriting below both assume little-endian order.
  ASSERT_EQ(data[0], 'I');
  const size_t at = d.Entry != 0 ? EntryValueAt(data, d.Entry) : d.At;
  ASSERT_GT(at, 0u);
  // An entry's value is replaced whole, low byte first: 12345 becomes 0x39, 0x30, 0, 0, which
  // reads the same as a SHORT or a LONG. Without an entry, one byte changes.
  for (int i = 0; i < (d.Entry != 0 ? 4 : 1); ++i)
    data[at + size_t(i)] = uint8_t(d.Value >> (8 * i));
  const test::TStderrCapture printed;
  const std::string error = DecodeError(data);
  EXPECT_EQ(error.rfind(d.Error, 0), 0u) << error;
  // Matching the prefix alone would accept a bare "TIFF error: " with no reason after it.
  EXPECT_GT(error.size(), std::string("TIFF error: ").size()) << "the message says nothing";
  EXPECT_EQ(printed.Text(), "");
}

// Setting byte 5 to 0x70 moves the directory to offset 28672 or beyond. The strip offset of
// 0x100000 leaves none of the strip inside the file, hence "the file has 0"; 21 x 3 pixels of 3
// bytes are 189, which deflate could hold in 1 byte at best.
INSTANTIATE_TEST_SUITE_P(
    Cases, TiffDamageTest,
    testing::Values(
        TTiffDamage{"byte_order", "ramp-lzw.tif", 1, 0, 'X', "Not a TIFF file: "},
        TTiffDamage{"directory_past_the_end", "ramp-lzw.tif", 5, 0, 0x70, "TIFF error: "},
        TTiffDamage{"unknown_compression", "ramp-lzw.tif", 0, TIFFTAG_COMPRESSION, 12345,
                    "TIFF error: "},
        TTiffDamage{"bits_per_sample_3", "grays-gray.tif", 0, TIFFTAG_BITSPERSAMPLE, 3,
                    "TIFF error: "},
        TTiffDamage{"photometric_99", "ramp-lzw.tif", 0, TIFFTAG_PHOTOMETRIC, 99, "TIFF error: "},
        TTiffDamage{"width_0", "ramp-lzw.tif", 0, TIFFTAG_IMAGEWIDTH, 0, "TIFF error: "},
        TTiffDamage{"lzw_data", "ramp-lzw.tif", 9, 0, 0xFF, "TIFF error: "},
        TTiffDamage{"deflate_data", "ramp-zip.tif", 10, 0, 0xFF, "TIFF error: "},
        TTiffDamage{"strip_offset_past_the_end", "ramp-zip.tif", 0, TIFFTAG_STRIPOFFSETS, 0x100000,
                    "TIFF picture size 21 x 3 is more than the file can hold: its rows need at "
                    "least 1 bytes of compressed data, the file has 0"}));

TEST(TiffDecoderTest, NotTiffData) {
  // The third case has the big-endian mark but the 42 in little-endian order, so it reads as
  // 10752.
  for (const std::vector<uint8_t>& data :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{'I', 'I', 42},
        std::vector<uint8_t>{'M', 'M', 42, 0},
        std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}}) {
    EXPECT_EQ(DecodeError(data),
              "Not a TIFF file: it does not start with a TIFF byte order mark (II or MM)");
    // For data that is not TIFF the header reader returns nothing, while the decoder gives a
    // message.
    EXPECT_FALSE(ReadTiffHeader(data).has_value());
  }
}

// libtiff's errors reach the decode of the file they belong to, also when
// another thread decodes another file at the same time.
TEST(TiffDecoderTest, ErrorsStayWithTheirOwnFileAcrossThreads) {
  const std::vector<uint8_t> good = test::Sample("ramp-lzw.tif");
  std::vector<uint8_t> damaged = good;
  damaged[9] = 0xFF;  // LZW data
  // Both expected results are taken before the second thread starts, so they cannot be affected by
  // it.
  const TBitmap expected = DecodeTiff(good);
  const std::string expectedError = DecodeError(damaged);
  // If the changed byte did no harm, the loops would compare two successes and show nothing about
  // errors.
  ASSERT_EQ(expectedError.rfind("TIFF error: ", 0), 0u) << expectedError;

  // Each counter is changed by one thread and read after the join, so neither needs a lock.
  int goodMismatches = 0, errorMismatches = 0;
  // One thread decodes the good file while this one decodes the damaged file; 300 rounds each give
  // them many chances to overlap. An error that crossed over would spoil a good decode or change
  // the expected message.
  std::thread other([&] {
    for (int i = 0; i < 300; ++i) {
      if (!test::SamePixels(DecodeTiff(good), expected)) ++goodMismatches;
    }
  });
  for (int i = 0; i < 300; ++i) {
    if (DecodeError(damaged) != expectedError) ++errorMismatches;
  }
  // The thread uses this function's locals by reference, so it must end before they are read or
  // destroyed.
  other.join();
  EXPECT_EQ(goodMismatches, 0);
  EXPECT_EQ(errorMismatches, 0);
}

}  // namespace
}  // namespace vemlo

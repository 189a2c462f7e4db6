/*
 * Holds DecodeGif and ReadGifHeader to three kinds of input: sample files with reference pictures,
 * files written on the spot by giflib's encoder, and short byte strings put together by hand. For
 * the first two, giflib's own reader first confirms that the file has the layout its case claims,
 * and only then are the decoded pixels compared. The hand-made strings pair a damaged or
 * exaggerated file with the error text it must give. Where size claims are at stake, the growth of
 * peak memory is measured as well, so that a refusal that comes after a large allocation still
 * fails.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AlphaTestSupport.h"
#include "CodecTestSupport.h"
#include "codecs/CodecError.h"
#include "codecs/GifDecoder.h"
#include "tests/support/HostilePictures.h"

namespace vemlo {
namespace {

// Gives the text of the error DecodeGif raises. An empty string means that it decoded, which the
// cut and damage tests use as their sign of success.
std::string DecodeError(const std::vector<uint8_t>& data) {
  return test::DecodeErrorOf(DecodeGif, data);
}

// The first frame of a GIF file as giflib's slurping reader finds it, to
// check that a sample is what a case says.
struct TGifTraits {
  // Frames stays 0 when giflib cannot read the file, a count that none of the samples has.
  int Frames = 0;
  bool Interlaced = false;
  bool LocalTable = false;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  // Keeps this value when the first frame has no graphics control extension, so "no transparency"
  // can be compared without a separate flag.
  int Transparent = NO_TRANSPARENT_COLOR;
};

// Reads the whole file through giflib and copies out what the tests compare. An unreadable file is
// recorded as a test failure but does not end the test: the caller goes on with the defaults.
TGifTraits TraitsOf(const std::vector<uint8_t>& data) {
  struct TSource {
    const std::vector<uint8_t>* Data;
    size_t At;
  } source{&data, 0};
  // giflib hands &source back as UserData. Near the end of the data the callback gives fewer bytes
  // than asked and returns that smaller count, which is how giflib learns that the input has run
  // out. The min also keeps At from passing the end of Data.
  const auto read = [](GifFileType* gif, GifByteType* out, int length) {
    auto* s = static_cast<TSource*>(gif->UserData);
    const size_t n = std::min(size_t(length), s->Data->size() - s->At);
    std::copy_n(s->Data->begin() + long(s->At), n, out);
    s->At += n;
    return int(n);
  };
  int error = 0;
  // Closing the file frees its SavedImages too, so the handle has to outlive the reference to the
  // first image below. The deleter does not run for a null handle.
  const std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(DGifOpen(&source, read, &error),
                                                                 [](GifFileType* g) {
                                                                   int closeError = 0;
                                                                   DGifCloseFile(g, &closeError);
                                                                 });
  TGifTraits traits;
  // Slurping goes on to the end of the file, which is why ImageCount covers later frames as well.
  // The count is tested before SavedImages[0] is touched.
  if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) {
    ADD_FAILURE() << "giflib cannot read the sample";
    return traits;
  }
  const SavedImage& first = gif->SavedImages[0];
  traits.Frames = gif->ImageCount;
  traits.Interlaced = first.ImageDesc.Interlace;
  traits.LocalTable = first.ImageDesc.ColorMap != nullptr;
  traits.Left = first.ImageDesc.Left;
  traits.Top = first.ImageDesc.Top;
  traits.Width = first.ImageDesc.Width;
  traits.Height = first.ImageDesc.Height;
  GraphicsControlBlock control;
  // Fails when image 0 has no graphics control block. The default then stands, and control is not
  // read.
  if (DGifSavedExtensionToGCB(gif.get(), 0, &control) == GIF_OK) {
    traits.Transparent = control.TransparentColor;
  }
  return traits;
}

// What a sample is expected to contain. Transparency says whether a transparent index is set, not
// which one; the pixels are judged against the reference picture instead.
struct TGifSample {
  const char* File;
  int Frames;
  bool Interlaced;
  bool Transparency;
  std::array<int, 4> Frame;  // left, top, width, height
};

// GoogleTest finds this overload through the argument's namespace and uses it to name the case in
// its output. Without it the struct would be printed as raw bytes.
void PrintTo(const TGifSample& s, std::ostream* os) {
  *os << s.File;
}

class GifSampleTest : public testing::TestWithParam<TGifSample> {};

// The traits come first: if a sample were replaced by, say, one that is not interlaced, its pixels
// could still match while the interlaced path went untested.
TEST_P(GifSampleTest, DecodesAsImageMagickDoes) {
  const TGifSample& s = GetParam();
  const std::vector<uint8_t> data = test::Sample(s.File);
  const TGifTraits traits = TraitsOf(data);
  EXPECT_EQ(traits.Frames, s.Frames);
  EXPECT_EQ(traits.Interlaced, s.Interlaced);
  EXPECT_EQ(traits.Transparent != NO_TRANSPARENT_COLOR, s.Transparency);
  // The extra parentheses keep the commas inside the braces from being taken as separate macro
  // arguments.
  EXPECT_EQ((std::array{traits.Left, traits.Top, traits.Width, traits.Height}), s.Frame);

  const TBitmap reference = test::ReferenceOf(s.File);
  // A tolerance of 0 is possible because GIF stores exact palette colours, so there is no rounding
  // to allow for.
  EXPECT_TRUE(test::NearRgba(DecodeGif(data), reference, 0));
  const std::optional<TPictureHeader> header = ReadGifHeader(data);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->Width, reference.Width());
  EXPECT_EQ(header->Height, reference.Height());
}

INSTANTIATE_TEST_SUITE_P(
    Samples, GifSampleTest,
    testing::Values(TGifSample{"quad.gif", 1, false, false, {0, 0, 32, 32}},
                    TGifSample{"quad-interlaced.gif", 1, true, false, {0, 0, 32, 32}},
                    TGifSample{"ramp-interlaced.gif", 1, true, false, {0, 0, 21, 3}},
                    TGifSample{"alpha.gif", 1, false, true, {0, 0, 20, 20}},
                    TGifSample{"quad-offset.gif", 1, false, false, {4, 6, 32, 32}},
                    TGifSample{"quad-anim.gif", 3, false, false, {0, 0, 32, 32}}));

// The samples hold both kinds of pixel where the case says so.
TEST(GifDecoderTest, TransparencyAndPlaceOfTheSamples) {
  const TBitmap alpha = DecodeGif(test::Sample("alpha.gif"));  // red square from (5, 5) to (14, 14)
  ASSERT_EQ(alpha.Width(), 20);
  // A transparent pixel must be 0 in all four channels; an alpha of 0 over a leftover colour would
  // fail here.
  EXPECT_EQ(alpha.At(4, 4), 0u);
  EXPECT_EQ(alpha.At(5, 5), test::PixelFromRGBA(255, 0, 0, 255));
  EXPECT_EQ(alpha.At(14, 14), test::PixelFromRGBA(255, 0, 0, 255));
  EXPECT_EQ(alpha.At(15, 15), 0u);

  const TBitmap offset = DecodeGif(test::Sample("quad-offset.gif"));  // quad at (4, 6)
  ASSERT_EQ(offset.Width(), 40);
  // The 32 x 32 frame at (4, 6) covers columns 4 to 35 and rows 6 to 37. The pixels checked are
  // its two opposite corners and neighbours one step outside, so a shift by a single pixel shows.
  EXPECT_EQ(offset.At(3, 6), 0u);
  EXPECT_EQ(offset.At(4, 6), test::PixelFromRGBA(255, 0, 0, 255));
  EXPECT_EQ(offset.At(35, 37), test::PixelFromRGBA(255, 255, 255, 255));
  EXPECT_EQ(offset.At(36, 37), 0u);
  EXPECT_EQ(offset.At(35, 38), 0u);
}

// Writes GIF files with giflib's encoder, for layouts ImageMagick does not
// write: a first frame with its own colour table, placed anywhere.
struct TGifMaker {
  // Layout fills this struct by position, so the order of the fields matters: swapping two of the
  // same type would compile and quietly change the cases.
  int ScreenWidth = 8, ScreenHeight = 8;
  std::vector<GifColorType> Global, Local;  // 2, 4, 8 ... colours, or none
  int Left = 0, Top = 0, Width = 8, Height = 8;
  bool Interlaced = false;
  int Transparent = NO_TRANSPARENT_COLOR;

  // Frame pixel (x, y): colour index (3x + 5y + 1) mod 4.
  static uint8_t Index(int x, int y) { return uint8_t((3 * x + 5 * y + 1) % 4); }

  std::vector<uint8_t> Make() const;
  // What the decoder must make of it.
  TBitmap Expected() const;
};

using TMapObject = std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>;

// An empty list becomes a null map, which giflib's writer takes as "no table here".
// GifMakeMapObject accepts only a power of two as the number of colours and returns null for
// others.
TMapObject MapOf(const std::vector<GifColorType>& colours) {
  return TMapObject(
      colours.empty() ? nullptr : GifMakeMapObject(int(colours.size()), colours.data()),
      GifFreeMapObject);
}

// Calls giflib in the order the format needs: screen, graphics control, image descriptor, rows,
// close. After a failed step ok turns false and the later writes are skipped, but the file is
// still closed before the error is thrown.
std::vector<uint8_t> TGifMaker::Make() const {
  std::vector<uint8_t> out;
  const auto write = [](GifFileType* gif, const GifByteType* bytes, int length) {
    auto* o = static_cast<std::vector<uint8_t>*>(gif->UserData);
    o->insert(o->end(), bytes, bytes + length);
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&out, write, &error);
  if (gif == nullptr) throw std::runtime_error("EGifOpen failed");
  // giflib copies the tables it is given, so these two stay owned here and are freed on return.
  const TMapObject global = MapOf(Global), local = MapOf(Local);
  // Has to come before the screen descriptor, because the signature is written along with it.
  // Graphics control extensions belong to GIF89a.
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, ScreenWidth, ScreenHeight, 8, 0, global.get()) == GIF_OK;
  if (ok && Transparent != NO_TRANSPARENT_COLOR) {
    // The fields are disposal, user input flag, delay and transparent index. The extension applies
    // to the image that follows, so it is written before the image descriptor.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, Transparent};
    GifByteType block[4];
    const size_t length = EGifGCBToExtension(&control, block);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, Left, Top, Width, Height, Interlaced, local.get()) == GIF_OK;
  // Rows as stored: an interlaced frame's every 8th row from 0, every 8th
  // from 4, every 4th from 2, every 2nd from 1.
  std::vector<int> rows;
  for (const auto& [start, step] :
       Interlaced ? std::vector<std::pair<int, int>>{{0, 8}, {4, 8}, {2, 4}, {1, 2}}
                  : std::vector<std::pair<int, int>>{{0, 1}}) {
    // With a Height of 19 the passes give 0, 8, 16, then 4, 12, then 2, 6, 10, 14, 18, then the
    // nine odd rows: 19 rows, each once. A pass that starts at or past Height adds nothing, so a
    // one-row frame is just row 0.
    for (int y = start; y < Height; y += step) rows.push_back(y);
  }
  std::vector<GifPixelType> line(static_cast<size_t>(Width));
  for (const int y : rows) {
    // The index comes from the row's place in the picture, not from its turn in the file. giflib
    // writes lines in the order it gets them, so a decoder that left out the reordering would not
    // match Expected.
    for (int x = 0; x < Width; ++x) line[size_t(x)] = Index(x, y);
    ok = ok && EGifPutLine(gif, line.data(), Width) == GIF_OK;
  }
  // The close stands first in the condition so that it runs even when ok is already false. It also
  // writes the trailer, so out is not complete before this point.
  if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
    throw std::runtime_error("giflib could not write the GIF");
  return out;
}

// Works out the picture from the fields alone, without giflib, so that it is independent of the
// bytes Make writes. Pixels the frame does not cover keep what a new TBitmap holds.
TBitmap TGifMaker::Expected() const {
  // A local table replaces the global one entirely. Index yields 0 to 3, so the table chosen needs
  // at least four colours.
  const std::vector<GifColorType>& colours = Local.empty() ? Global : Local;
  TBitmap expected(ScreenWidth, ScreenHeight);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      // Cuts the frame at the screen's edge. In frame_past_the_screen, a 6 x 6 frame at (3, 2) on
      // a 6 x 5 screen keeps its columns 0 to 2 and rows 0 to 2.
      if (Left + x >= ScreenWidth || Top + y >= ScreenHeight) continue;
      const int index = Index(x, y);
      const GifColorType& c = colours[size_t(index)];
      expected.At(Left + x, Top + y) =
          index == Transparent ? 0 : test::PixelFromRGBA(c.Red, c.Green, c.Blue, 255);
    }
  }
  return expected;
}

// The two tables have no colour in common, so a decoder that picks the wrong one gets every opaque
// pixel wrong.
const std::vector<GifColorType> Warm = {{200, 0, 0}, {250, 150, 0}, {250, 250, 0}, {120, 60, 10}};
const std::vector<GifColorType> Cold = {{0, 0, 200}, {0, 150, 250}, {0, 250, 250}, {10, 60, 120}};

struct TMadeGif {
  const char* Name;
  TGifMaker Maker;
};

void PrintTo(const TMadeGif& g, std::ostream* os) {
  *os << g.Name;
}

class GifLayoutTest : public testing::TestWithParam<TMadeGif> {};

// Interlacing and the local table are read back first, since a file that lacked them could decode
// correctly and prove nothing about them.
TEST_P(GifLayoutTest, DecodesWhatWasWritten) {
  const TGifMaker& maker = GetParam().Maker;
  const std::vector<uint8_t> data = maker.Make();
  const TGifTraits traits = TraitsOf(data);
  EXPECT_EQ(traits.Interlaced, maker.Interlaced);
  EXPECT_EQ(traits.LocalTable, !maker.Local.empty());
  EXPECT_TRUE(test::SamePixels(DecodeGif(data), maker.Expected()));
}

// screen is width, height; frame is left, top, width, height. A transparent index of -1 is
// giflib's NO_TRANSPARENT_COLOR, for which Make writes no extension.
TGifMaker Layout(std::vector<GifColorType> global, std::vector<GifColorType> local,
                 std::array<int, 2> screen, std::array<int, 4> frame, bool interlaced,
                 int transparent) {
  return TGifMaker{screen[0], screen[1], std::move(global), std::move(local), frame[0],
                   frame[1],  frame[2],  frame[3],          interlaced,       transparent};
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GifLayoutTest,
    testing::Values(
        TMadeGif{"global_table", Layout(Warm, {}, {8, 6}, {0, 0, 8, 6}, false, -1)},
        TMadeGif{"local_table_only", Layout({}, Cold, {8, 6}, {0, 0, 8, 6}, false, -1)},
        TMadeGif{"local_table_over_global", Layout(Warm, Cold, {8, 6}, {0, 0, 8, 6}, false, -1)},
        TMadeGif{"transparent_index", Layout(Warm, {}, {8, 6}, {0, 0, 8, 6}, false, 2)},
        TMadeGif{"frame_inside_the_screen", Layout({}, Cold, {10, 8}, {3, 2, 5, 4}, false, 1)},
        // Rows in every pass; 19 is no multiple of 8.
        TMadeGif{"interlaced", Layout(Warm, {}, {7, 19}, {0, 0, 7, 19}, true, -1)},
        TMadeGif{"interlaced_inside_the_screen", Layout({}, Cold, {9, 30}, {1, 4, 7, 21}, true, 0)},
        TMadeGif{"frame_past_the_screen", Layout(Warm, {}, {6, 5}, {3, 2, 6, 6}, false, -1)},
        TMadeGif{"one_row", Layout(Warm, {}, {5, 1}, {0, 0, 5, 1}, true, 3)}));

// A frame stored with 2-bit codes (a 4-colour table) whose table is then cut
// to 2 colours: indexes 2 and 3 are past its end.
TEST(GifDecoderTest, IndexPastTheTableIsOpaqueBlack) {
  const TGifMaker maker = Layout(Warm, {}, {4, 4}, {0, 0, 4, 4}, false, -1);
  std::vector<uint8_t> data = maker.Make();
  // Byte 10 follows the 6-byte signature and two 16-bit sides. Its top bit announces a global
  // table and its low three bits give the size, so this makes sure the edits below hit what they
  // are meant to.
  ASSERT_EQ(data[10] & 0x87, 0x81);      // a global table of 2^(1 + 1) colours
  data[10] = uint8_t(data[10] & ~0x07);  // 2^(0 + 1) colours
  // The table starts at byte 13 with 3 bytes a colour. Bytes 19 to 24, colours 2 and 3, go, so
  // that the data after the table begins where the smaller size says. The frame's compressed data
  // is left as it was.
  data.erase(data.begin() + 13 + 6, data.begin() + 13 + 12);
  const TBitmap bitmap = DecodeGif(data);
  ASSERT_EQ(bitmap.Width(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int index = TGifMaker::Index(x, y);
      const GifColorType c = index < 2 ? Warm[size_t(index)] : GifColorType{0, 0, 0};
      EXPECT_EQ(bitmap.At(x, y), test::PixelFromRGBA(c.Red, c.Green, c.Blue, 255))
          << x << ", " << y;
    }
  }
}

// Only the first frame is read: every cut before its data ends is an error,
// every cut after it decodes the same picture.
TEST(GifDecoderTest, CutsAreErrorsUntilTheFirstFrameEnds) {
  const test::TStderrCapture printed;
  for (const auto& [file, frames] : {std::pair{"quad.gif", 1}, std::pair{"ramp-interlaced.gif", 1},
                                     std::pair{"alpha.gif", 1}, std::pair{"quad-anim.gif", 3}}) {
    const std::vector<uint8_t> data = test::Sample(file);
    const TBitmap whole = DecodeGif(data);
    // Larger than any length tried, meaning that no cut has decoded yet.
    size_t firstDecoded = data.size() + 1;
    for (size_t length = 0; length < data.size(); ++length) {
      const std::vector<uint8_t> cut(data.begin(), data.begin() + long(length));
      const std::string error = DecodeError(cut);
      if (error.empty()) {
        firstDecoded = std::min(firstDecoded, length);
        ASSERT_TRUE(test::SamePixels(DecodeGif(cut), whole)) << file << " cut at " << length;
        continue;
      }
      // Lengths rise, so an error at a length above firstDecoded means that a longer cut failed
      // after a shorter one had worked.
      ASSERT_LT(length, firstDecoded) << file << " cut at " << length << ": " << error;
      // Cut inside the frame's data, or before it where too little is left
      // to hold the frame.
      const bool known =
          length < 6 ? error.starts_with("Not a GIF file")
                     : error.starts_with("GIF error: ") ||
                           error.find("is more than the file can hold") != std::string::npos;
      ASSERT_TRUE(known) << file << " cut at " << length << ": " << error;
    }
    if (frames == 1) {
      // The last byte is the trailer. Equality also demands that a cut one byte shorter still be
      // an error.
      EXPECT_EQ(firstDecoded, data.size() - 1) << file << ": only the trailer may be missing";
    } else {
      EXPECT_LT(firstDecoded, data.size() - 1) << file << ": the later frames may be missing";
    }
  }
  EXPECT_EQ(printed.Text(), "");
}

// A GIF file's bytes from the screen descriptor's fields, a global table,
// and what follows.
std::vector<uint8_t> Gif(unsigned width, unsigned height, std::vector<uint8_t> rest,
                         bool globalTable = true) {
  // The header is 13 bytes: signature, width, height, then flags, background index and aspect
  // ratio. Flags of 0x80 announce a table of two colours, black and white, which brings the total
  // to 19 bytes before rest.
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  for (unsigned v : {width, height}) test::PutLittleEndian16(out, v);
  out.insert(out.end(), {uint8_t(globalTable ? 0x80 : 0x00), 0, 0});
  if (globalTable) out.insert(out.end(), {0, 0, 0, 255, 255, 255});
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// An image descriptor for a frame, and LZW data for two pixels of index 0
// in 3-bit codes: clear (4), 0, 0, end (5).
std::vector<uint8_t> Frame(unsigned left, unsigned top, unsigned width, unsigned height,
                           uint8_t codeSize = 2) {
  std::vector<uint8_t> out = {','};
  for (unsigned v : {left, top, width, height}) test::PutLittleEndian16(out, v);
  // The first 0 means no local table and no interlacing; then come the code size, a sub-block of 2
  // bytes and its terminator. Codes are packed from the low bit up: 4 + (5 << 9) is 0x0A04, stored
  // as 04 0A. The data stays the same whatever size the descriptor claims.
  out.insert(out.end(), {0, codeSize, 2, 0x04, 0x0A, 0});
  return out;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<uint8_t> Trailer = {';'};

// Takes the wording from the giflib in use instead of spelling it out. The code must be one giflib
// knows, as GifErrorString returns null for others.
std::string GiflibError(int code) {
  return std::string("GIF error: ") + GifErrorString(code);
}

struct TBadGif {
  const char* Name;
  std::vector<uint8_t> Data;
  // Compared in full, not as a prefix. Empty means that the file must decode.
  std::string Error;
};

void PrintTo(const TBadGif& b, std::ostream* os) {
  *os << b.Name;
}

class GifDamageTest : public testing::TestWithParam<TBadGif> {};

TEST_P(GifDamageTest, IsAClearError) {
  const test::TStderrCapture printed;
  EXPECT_EQ(DecodeError(GetParam().Data), GetParam().Error);
  EXPECT_EQ(printed.Text(), "");
}

// The "sound" case is the control: it shows that the helpers' bytes decode, so the other errors
// come from what was changed. In cut_in_frame_data the sub-block announces 2 bytes and the file
// ends after one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GifDamageTest,
    testing::Values(
        TBadGif{"sound", Gif(2, 1, Concat(Frame(0, 0, 2, 1), Trailer)), ""},
        TBadGif{"empty", {}, "Not a GIF file: it does not start with GIF87a or GIF89a"},
        TBadGif{"png",
                {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
                "Not a GIF file: it does not start with GIF87a or GIF89a"},
        TBadGif{"no_frame", Gif(2, 1, {';'}),
                "GIF file holds no picture: it ends before its first frame"},
        TBadGif{
            "no_colour_table", Gif(2, 1, Concat(Frame(0, 0, 2, 1), Trailer), false),
            "GIF file has no colour table for its first frame, neither its own nor a global one"},
        TBadGif{"zero_width_screen", Gif(0, 1, Frame(0, 0, 2, 1)),
                "GIF picture size 0 x 1 is invalid: a side is 0"},
        TBadGif{"unknown_record", Gif(2, 1, {'x'}), GiflibError(D_GIF_ERR_WRONG_RECORD)},
        // giflib reports an LZW code size over 8 as a failed read.
        TBadGif{"code_size_13", Gif(2, 1, Frame(0, 0, 2, 1, 13)),
                GiflibError(D_GIF_ERR_READ_FAILED)},
        // The frame's data ends after 2 of its 4 pixels.
        TBadGif{"frame_data_short", Gif(2, 1, Frame(0, 0, 2, 2)),
                GiflibError(D_GIF_ERR_EOF_TOO_SOON)},
        TBadGif{"cut_in_frame_data", Gif(2, 1, {',', 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x04}),
                "GIF error: the data is cut short"}));

// Far below the pictures claimed, far above what reading the file takes.
constexpr int64_t MostGrowthKiB = 64 << 10;

TEST(GifDecoderTest, HugeScreensAndFramesTakeNoMemoryForWhatTheyClaim) {
  const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
      {Gif(65535, 65535, Concat(Frame(0, 0, 1, 1), Trailer)),
       "GIF picture size 65535 x 65535 is too large"},
      {Gif(40000, 1, Frame(0, 0, 1, 1)), "GIF picture size 40000 x 1 is too large"},
      // A small screen and a frame that claims 65535 x 65535 pixels but
      // holds two: refused before giflib decodes a row of it.
      {Gif(16, 16, Frame(0, 0, 65535, 65535)),
       "GIF picture size 16 x 16 is more than the file can hold: its first frame of 65535 x "
       "65535 pixels needs at least 1572049 bytes"},
  };
  for (const auto& [data, message] : cases) {
    std::string error;
    // The measured call leaves its error in a captured variable, because the helper returns only
    // the growth. That is empty where the system cannot supply the figures, hence the ASSERT
    // before it is dereferenced.
    const std::optional<int64_t> growth =
        test::PeakMemoryGrowthKiB([&] { error = DecodeError(data); });
    // Searching from position 0 backwards can match only at the start, so this is a prefix test;
    // the rest of the message is left open.
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    ASSERT_TRUE(growth.has_value()) << "/proc/self/clear_refs or VmHWM is not available";
    EXPECT_LT(*growth, MostGrowthKiB) << "peak memory grew by " << *growth << " KiB";
  }
  // The header reader reports the size as claimed, even one DecodeGif refuses, and needs no frame
  // to follow.
  EXPECT_EQ(ReadGifHeader(Gif(65535, 65535, {}))->Width, 65535);
}

// 33 bytes claiming 11000 x 11000 pixels, in a frame of that size: the
// picture used to be allocated (484 MB) before giflib found the data short.
TEST(GifDecoderTest, AFrameLargerThanItsDataIsRefusedBeforeThePicture) {
  const std::vector<uint8_t> data = Gif(11000, 11000, Frame(0, 0, 11000, 11000));
  ASSERT_LT(data.size(), 40u);
  std::string error;
  const std::optional<int64_t> growth =
      test::PeakMemoryGrowthKiB([&] { error = DecodeError(data); });
  // 11000 x 11000 is 121,000,000 pixels, so a minimum of 44290 bytes allows about 2732 pixels a
  // byte. The 4 bytes are those behind the code size: sub-block length, two data bytes and
  // terminator.
  EXPECT_EQ(error,
            "GIF picture size 11000 x 11000 is more than the file can hold: its first frame of "
            "11000 x 11000 pixels needs at least 44290 bytes of compressed data, the file has 4");
  ASSERT_TRUE(growth.has_value()) << "/proc/self/clear_refs or VmHWM is not available";
  EXPECT_LT(*growth, MostGrowthKiB) << "peak memory grew by " << *growth << " KiB";
}

// giflib's own writer, 3000 x 3000 pixels of one colour: some 1500 pixels a
// byte, within what LZW can reach.
TEST(GifDecoderTest, AWellCompressedFrameStillDecodes) {
  constexpr int Side = 3000;
  std::vector<uint8_t> file;
  const auto write = [](GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&file, write, &error);
  ASSERT_NE(gif, nullptr);
  GifColorType colours[2] = {{10, 20, 30}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  // giflib keeps its own copy of the map, so the one made here is freed separately after the
  // close.
  ASSERT_EQ(EGifPutScreenDesc(gif, Side, Side, 1, 0, map), GIF_OK);
  ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, Side, Side, false, nullptr), GIF_OK);
  std::vector<GifPixelType> row(Side, 0);
  for (int y = 0; y < Side; ++y) ASSERT_EQ(EGifPutLine(gif, row.data(), Side), GIF_OK);
  ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  GifFreeMapObject(map);
  // 9,000,000 / 1000 asks for a file under 9000 bytes, over 1000 pixels a byte. If giflib packed
  // the rows less tightly, the test would stop here and not pass without having tried the size
  // check.
  ASSERT_LT(file.size(), size_t(Side) * Side / 1000);  // near the bound: a real test of it

  const TBitmap bitmap = DecodeGif(file);
  ASSERT_EQ(bitmap.Width(), Side);
  // The very last pixel: it has the right colour only if decoding went through to the end of the
  // frame.
  EXPECT_EQ(bitmap.Pixels()[size_t(Side) * Side - 1], test::PixelFromRGBA(10, 20, 30, 255));
}

TEST(GifDecoderTest, HeaderNeedsTheSignatureAndTheSize) {
  EXPECT_FALSE(ReadGifHeader({}).has_value());
  EXPECT_FALSE(ReadGifHeader(test::Sample("quad.png")).has_value());
  const std::vector<uint8_t> gif = test::Sample("quad-offset.gif");
  // Signature and two 16-bit sides take 10 bytes, so 9 lack the high byte of the height, and 10
  // are enough without anything after them.
  EXPECT_FALSE(ReadGifHeader({gif.begin(), gif.begin() + 9}).has_value());
  const std::optional<TPictureHeader> header = ReadGifHeader({gif.begin(), gif.begin() + 10});
  ASSERT_TRUE(header.has_value());
  // The screen's 40 x 40, not the 32 x 32 of the frame inside it.
  EXPECT_EQ(header->Width, 40);
  EXPECT_EQ(header->Height, 40);
}

}  // namespace
}  // namespace vemlo

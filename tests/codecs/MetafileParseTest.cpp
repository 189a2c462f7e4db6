/*
 * Checks which metafiles are accepted, what picture size they get, and that damaged ones are
 * refused with an ECodecError whose text points at the trouble. Good files come from the builders
 * or from data files; bad ones are made by cutting a good file short, overwriting header or size
 * bytes at known offsets, or giving a record contents it has no room for. Refusals go through
 * ExpectRefused, which both parses and plays, so an error may come from either step.
 */
#include <gtest/gtest.h>

#include <string>

#include "codecs/CodecError.h"
#include "codecs/metafile/Metafile.h"
#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/MetafileBuilder.h"

namespace vemlo::test {
namespace {

// Parses and plays data, which must be refused with a text containing what.
void ExpectRefused(const std::vector<uint8_t>& data, const std::string& what) {
  // An empty what matches any message, so such a call asks only for an ECodecError. Exceptions of
  // other types are not caught here and fail the test.
  try {
    const TMetafile mf = ParseMetafile(data);
    // Keeps the target at least 1 x 1 even if a damaged file was parsed to a size of zero or less.
    TBitmap target(std::max(1, mf.Width), std::max(1, mf.Height));
    PlayMetafile(mf, target, target.BoundsRect());
    ADD_FAILURE() << "accepted; expected an error with \"" << what << "\"";
  } catch (const ECodecError& e) {
    EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
  }
}

// Object 1 is a solid red brush. The file is 168 bytes: header 88, brush 24, selection 12,
// rectangle 24, end 20.
std::vector<uint8_t> SmallEmf() {
  return TEmfBuilder(96, 48)
      .Record(emr::CreateBrushIndirect, {1, 0, 0x0000FF, 0})
      .Record(emr::SelectObject, {1})
      .Record(emr::Rectangle, {10, 5, 30, 20})
      .Finish();
}

// WMF objects are numbered from 0 in order of creation, so selecting 0 picks the brush just made.
std::vector<uint8_t> SmallWmf() {
  return TWmfBuilder(0, 0, 1440, 720, 1440)
      .Record(0x02FC, {0, 0x00FF, 0x0000, 0})  // CREATEBRUSHINDIRECT
      .Record(0x012D, {0})                     // SELECTOBJECT
      .Record(0x041B, {360, 720, 0, 0})        // RECTANGLE bottom right top left
      .Finish();
}

TEST(MetafileParse, RefusesWhatIsNoMetafile) {
  ExpectRefused({}, "Not a metafile");
  ExpectRefused(std::vector<uint8_t>(200, 0), "Not a metafile");
  std::vector<uint8_t> bmp = {'B', 'M'};
  bmp.resize(100);
  ExpectRefused(bmp, "Not a metafile");
}

TEST(MetafileParse, EmfSizeIsTheFrameAt96PixelsPerInch) {
  const TMetafile mf = ParseMetafile(SmallEmf());
  EXPECT_EQ(mf.Kind, TMetafileKind::Emf);
  EXPECT_EQ(mf.Width, 96);
  EXPECT_EQ(mf.Height, 48);
  // The header and the end-of-file record are counted along with the three records SmallEmf adds.
  EXPECT_EQ(mf.Records.size(), 5u);
}

TEST(MetafileParse, PlaceableWmfSizeIsItsBoundsInInches) {
  const TMetafile mf = ParseMetafile(SmallWmf());
  EXPECT_EQ(mf.Kind, TMetafileKind::Wmf);
  EXPECT_EQ(mf.Width, 96);
  EXPECT_EQ(mf.Height, 48);
}

// With no units per inch to go by, the window extent is taken as pixels, and the negative origin
// does not change it. With no extent either, the file is refused.
TEST(MetafileParse, WmfWithoutPlaceableHeaderTakesTheWindowExtent) {
  const TMetafile mf = ParseMetafile(TWmfBuilder()
                                         .Record(0x020B, {-10, -20})  // SETWINDOWORG y x
                                         .Record(0x020C, {60, 120})   // SETWINDOWEXT y x
                                         .Finish());
  EXPECT_EQ(mf.Width, 120);
  EXPECT_EQ(mf.Height, 60);
  ExpectRefused(TWmfBuilder().Record(0x041B, {1, 1, 0, 0}).Finish(), "size is unknown");
}

// Every cut at a record boundary leaves a file without its end-of-file
// record, and every other cut leaves part of a record.
TEST(MetafileParse, RefusesEveryTruncation) {
  for (const auto& file : {SmallEmf(), SmallWmf()}) {
    for (size_t size = 0; size < file.size(); ++size) {
      SCOPED_TRACE(size);
      ExpectRefused(std::vector<uint8_t>(file.begin(), file.begin() + long(size)), "");
    }
  }
  TEmfBuilder emf(96, 48);
  const auto bytes = emf.Record(emr::Rectangle, {0, 0, 4, 4}).Finish();
  // Index 2 is the end-of-file record, after the header and the rectangle, so this cut at 112
  // leaves only whole records.
  ExpectRefused({bytes.begin(), bytes.begin() + long(emf.Offsets()[2])},
                "without its end-of-file record");
}

struct TLie {
  const char* Name;
  size_t Record;  // which record's size field to change
  uint32_t Size;  // bytes for EMF, words for WMF
  const char* Error;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of TLie.
void PrintTo(const TLie& lie, std::ostream* os) {
  *os << lie.Name;
}

class EmfSizeLie : public testing::TestWithParam<TLie> {};

TEST_P(EmfSizeLie, IsRefusedNamingTheRecord) {
  TEmfBuilder emf(96, 48);
  std::vector<uint8_t> bytes =
      emf.Record(emr::SaveDC, {}).Record(emr::Rectangle, {0, 0, 4, 4}).Finish();
  // The size follows the 4-byte type. The records start at 0, 88, 96 and 120.
  const size_t at = emf.Offsets()[GetParam().Record] + 4;
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(GetParam().Size >> (8 * i));
  ExpectRefused(bytes, GetParam().Error);
}

// Huge is a multiple of four that, added to offset 88 in 32 bits, would wrap round to 80. TooShort
// cuts the rectangle from 24 bytes to 16, so the next record is read at 112 from its last two
// fields, as type 4 with size 4.
INSTANTIATE_TEST_SUITE_P(
    Metafile, EmfSizeLie,
    testing::Values(TLie{"Zero", 2, 0, "EMF record 2 at offset 96: claims a size of 0 bytes"},
                    TLie{"Odd", 2, 13, "claims a size of 13"},
                    TLie{"PastTheEnd", 2, 0x1000, "claims a size of 4096"},
                    TLie{"Huge", 1, 0xFFFFFFF8, "EMF record 1 at offset 88"},
                    TLie{"HeaderPastTheEnd", 0, 0x7FFFFFF0, "EMF header: claims a size"},
                    TLie{"HeaderTooSmall", 0, 8, "EMF header: claims a size of 8"},
                    // What follows a record that claims too little is no record.
                    TLie{"TooShort", 2, 16, "EMF record 3 at offset 112"}),
    [](const auto& info) { return std::string(info.param.Name); });

class WmfSizeLie : public testing::TestWithParam<TLie> {};

TEST_P(WmfSizeLie, IsRefusedNamingTheRecord) {
  TWmfBuilder wmf(0, 0, 96, 48, 96);
  std::vector<uint8_t> bytes = wmf.Record(0x001E, {}).Record(0x041B, {4, 4, 0, 0}).Finish();
  // A WMF record begins with its size, so nothing is skipped here. The records start at 40, 46 and
  // 60.
  const size_t at = wmf.Offsets()[GetParam().Record];
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(GetParam().Size >> (8 * i));
  ExpectRefused(bytes, GetParam().Error);
}

// TooShort gives the rectangle 4 words instead of 7, which leaves it one parameter of its four.
INSTANTIATE_TEST_SUITE_P(
    Metafile, WmfSizeLie,
    testing::Values(TLie{"Zero", 1, 0, "WMF record 1 at offset 46: claims a size of 0 words"},
                    TLie{"PastTheEnd", 1, 0x800, "claims a size of 2048 words"},
                    TLie{"Huge", 0, 0xFFFFFFFF, "WMF record 0 at offset 40"},
                    TLie{"TooShort", 1, 4, "WMF record"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MetafileParse, RefusesAbsurdHeaders) {
  // A frame of a hundred metres.
  std::vector<uint8_t> emf = SmallEmf();
  // Bytes 32 to 35 are the frame's right edge, here 0x00980000 hundredths of a millimetre.
  emf[32] = 0x00, emf[33] = 0x00, emf[34] = 0x98, emf[35] = 0x00;
  ExpectRefused(emf, "EMF");
  // A frame with its edges swapped.
  emf = SmallEmf();
  // The left edge becomes 65535, far beyond the right edge at 2540.
  emf[24] = 0xFF, emf[25] = 0xFF;
  ExpectRefused(emf, "EMF");
  // Zero units per inch.
  std::vector<uint8_t> wmf = SmallWmf();
  // The checksum is not recomputed, yet the message must still name the units.
  wmf[14] = 0, wmf[15] = 0;
  ExpectRefused(wmf, "0 units per inch");
}

// The records state their true sizes, so stepping from one to the next finds nothing amiss; the
// error has to come from reading their contents. The WMF polygon claims 500 points, 2000 bytes,
// and holds two.
TEST(MetafileParse, RecordContentsThatOverrunTheirRecordAreRefused) {
  // A polygon claiming a billion points in a record with room for two.
  std::vector<uint8_t> body(16, 0);
  PutU32(body, 1000000000);
  for (int i = 0; i < 4; ++i) PutU16(body, 5);
  ExpectRefused(TEmfBuilder(96, 48).Record(emr::Polygon16, body).Finish(),
                "EMF record 1 at offset 88");
  // A bitmap whose pixels lie past its record.
  TDib dib = MakeDib24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}});
  std::vector<uint8_t> stretch = StretchDIBitsBody(0, 0, 4, 4, dib);
  stretch[48 - 8] = 0xF0;  // offBitsSrc
  ExpectRefused(TEmfBuilder(96, 48).Record(emr::StretchDIBits, stretch).Finish(), "EMF record 1");
  // A WMF polygon with more points than its record holds.
  ExpectRefused(TWmfBuilder(0, 0, 96, 48, 96).Record(0x0324, {500, 1, 1, 2, 2}).Finish(),
                "WMF record 0");
}

// The two files differ by a pixel each way, so neither size can stand in for the other.
TEST(MetafileParse, RealFilesParse) {
  const TMetafile emf = ParseMetafile(DataFile("lo-drawing.emf"));
  EXPECT_EQ(emf.Width, 372);
  EXPECT_EQ(emf.Height, 272);
  const TMetafile wmf = ParseMetafile(DataFile("lo-drawing.wmf"));
  EXPECT_EQ(wmf.Width, 373);
  EXPECT_EQ(wmf.Height, 273);
}

}  // namespace
}  // namespace vemlo::test

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "ExternalTool.h"
#include "codecs/ExifOrientation.h"
#include "codecs/JpegDecoder.h"
#include "codecs/JpegEncoder.h"
#include "codecs/PngDecoder.h"
#include "raster/Orientation.h"

namespace vemlo {
namespace {

using TBytes = std::vector<uint8_t>;

constexpr uint16_t OrientationTag = 0x0112;
constexpr uint16_t ExifIfdTag = 0x8769;
constexpr uint16_t ShortType = 3;
constexpr uint16_t LongType = 4;

struct TIfdEntry {
  uint16_t Tag = OrientationTag;
  uint16_t Type = ShortType;
  uint32_t Count = 1;
  uint32_t Value = 1;  // one SHORT sits in the first two bytes of the field
};

// An APP1 "Exif" payload: the header, then a TIFF header and IFDs, each IFD
// followed by the offset of the next. Every field can be set to nonsense.
struct TExifMaker {
  bool BigEndian = true;
  std::string ByteOrder;  // "MM" or "II" by BigEndian when empty
  uint32_t FirstIfd = 8;
  std::vector<TIfdEntry> Ifd0;
  int Ifd0Count = -1;           // the entry count written; -1: Ifd0's size
  std::vector<TIfdEntry> Ifd1;  // written after IFD0 when not empty

  void Put16(TBytes& out, uint32_t v) const {
    if (BigEndian) {
      out.insert(out.end(), {uint8_t(v >> 8), uint8_t(v)});
    } else {
      out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
    }
  }
  void Put32(TBytes& out, uint32_t v) const {
    if (BigEndian) {
      Put16(out, v >> 16);
      Put16(out, v & 0xFFFF);
    } else {
      Put16(out, v & 0xFFFF);
      Put16(out, v >> 16);
    }
  }
  void PutIfd(TBytes& out, const std::vector<TIfdEntry>& entries, int count, uint32_t next) const {
    Put16(out, uint32_t(count < 0 ? int(entries.size()) : count));
    for (const TIfdEntry& e : entries) {
      Put16(out, e.Tag);
      Put16(out, e.Type);
      Put32(out, e.Count);
      if (e.Type == ShortType && e.Count == 1) {
        Put16(out, e.Value);
        Put16(out, 0);
      } else {
        Put32(out, e.Value);
      }
    }
    Put32(out, next);
  }
  TBytes Make() const {
    // Offsets count from the TIFF header, after the six bytes of "Exif".
    TBytes payload;
    for (char c : std::string("Exif")) payload.push_back(uint8_t(c));
    payload.resize(6, 0);
    for (char c : ByteOrder.empty() ? std::string(BigEndian ? "MM" : "II") : ByteOrder)
      payload.push_back(uint8_t(c));
    Put16(payload, 42);
    Put32(payload, FirstIfd);
    const uint32_t ifd1 = Ifd1.empty() ? 0 : uint32_t(8 + 2 + 12 * Ifd0.size() + 4);
    PutIfd(payload, Ifd0, Ifd0Count, ifd1);
    if (!Ifd1.empty()) PutIfd(payload, Ifd1, -1, 0);
    return payload;
  }
};

TBytes ExifWithOrientation(uint32_t orientation, bool bigEndian = true) {
  TExifMaker maker;
  maker.BigEndian = bigEndian;
  maker.Ifd0 = {TIfdEntry{OrientationTag, ShortType, 1, orientation}};
  return maker.Make();
}

TBytes Segment(uint8_t marker, const TBytes& payload, size_t claimedLength = 0) {
  const size_t length = claimedLength != 0 ? claimedLength : payload.size() + 2;
  TBytes out(4 + payload.size());
  out[0] = 0xFF;
  out[1] = marker;
  out[2] = uint8_t(length >> 8);
  out[3] = uint8_t(length);
  std::copy(payload.begin(), payload.end(), out.begin() + 4);
  return out;
}

// The segments put in after the encoder's JFIF segment, as cameras write them.
TBytes WithSegments(TBytes jpeg, const TBytes& segments) {
  EXPECT_TRUE(jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) << "no JFIF segment first";
  const size_t afterApp0 = 4 + (size_t(jpeg[4]) << 8 | jpeg[5]);
  jpeg.insert(jpeg.begin() + long(afterApp0), segments.begin(), segments.end());
  return jpeg;
}

// 24 x 16, no two pixels alike in a way a turn or mirror could keep.
TBitmap Asymmetric() {
  TBitmap b(24, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      b.At(x, y) =
          PixelFromRGB(uint8_t(10 * x), uint8_t(15 * y), uint8_t(x < 6 && y < 4 ? 255 : 0));
  return b;
}

const TBytes& PlainJpeg() {
  static const TBytes jpeg = EncodeJpeg(Asymmetric(), 100);
  return jpeg;
}

struct TOrientationCase {
  int Orientation;
  bool BigEndian;
};

void PrintTo(const TOrientationCase& c, std::ostream* os) {
  *os << c.Orientation << (c.BigEndian ? "MM" : "II");
}

class ExifOrientationImageMagickTest : public testing::TestWithParam<TOrientationCase> {};

// The file's own picture turned as its tag says matches ImageMagick's
// -auto-orient of the same file, pixel for pixel: both decode the same JPEG
// data with libjpeg's defaults.
TEST_P(ExifOrientationImageMagickTest, ShowsAsAutoOrientDoes) {
  const TOrientationCase& c = GetParam();
  const TBytes jpeg = WithSegments(
      PlainJpeg(), Segment(0xE1, ExifWithOrientation(uint32_t(c.Orientation), c.BigEndian)));
  ASSERT_EQ(JpegExifOrientation(jpeg), c.Orientation);

  test::TTempDir dir;
  test::WriteTestFile(dir / "in.jpg", jpeg);
  ASSERT_TRUE(test::RunTool(
      "convert " + test::Quoted(dir / "in.jpg") + " -auto-orient " + test::Quoted(dir / "out.png"),
      dir.Path()));
  const TBitmap expected = DecodePng(test::ReadTestFile(dir / "out.png"));
  EXPECT_EQ(expected.Width(), c.Orientation >= 5 ? 16 : 24);
  EXPECT_TRUE(
      test::SamePixels(OrientedBitmap(DecodeJpeg(jpeg), JpegExifOrientation(jpeg)), expected));
}

INSTANTIATE_TEST_SUITE_P(Orientations, ExifOrientationImageMagickTest,
                         testing::Values(TOrientationCase{1, true}, TOrientationCase{2, false},
                                         TOrientationCase{3, true}, TOrientationCase{4, false},
                                         TOrientationCase{5, true}, TOrientationCase{6, false},
                                         TOrientationCase{7, true}, TOrientationCase{8, false}));

struct TDamageCase {
  const char* Name;
  std::function<TBytes()> File;
  int Orientation;
};

void PrintTo(const TDamageCase& c, std::ostream* os) {
  *os << c.Name;
}

TBytes JpegWithExif(const TExifMaker& maker) {
  return WithSegments(PlainJpeg(), Segment(0xE1, maker.Make()));
}

TExifMaker Orientation6() {
  TExifMaker maker;
  maker.Ifd0 = {TIfdEntry{OrientationTag, ShortType, 1, 6}};
  return maker;
}

template <typename TChange>
TBytes Changed(TChange change) {
  TExifMaker maker = Orientation6();
  change(maker);
  return JpegWithExif(maker);
}

class ExifOrientationDamageTest : public testing::TestWithParam<TDamageCase> {};

TEST_P(ExifOrientationDamageTest, ReadsOnlyWhatIsThere) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const int orientation = JpegExifOrientation(GetParam().File());
  const std::string printed =
      testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(orientation, GetParam().Orientation);
  EXPECT_EQ(printed, "");
}

const TBytes Xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a',
                    'd', 'o', 'b', 'e', '.', 'c', 'o', 'm', '/', 'x', 'a',
                    'p', '/', '1', '.', '0', '/', 0,   '<', 'x', '/', '>'};

INSTANTIATE_TEST_SUITE_P(
    Cases, ExifOrientationDamageTest,
    testing::Values(
        TDamageCase{"Empty", [] { return TBytes{}; }, 1},
        TDamageCase{"NotJpeg", [] { return TBytes{'B', 'M', 0, 0, 0, 0}; }, 1},
        TDamageCase{"NoExif", [] { return PlainJpeg(); }, 1},
        TDamageCase{"Readable", [] { return JpegWithExif(Orientation6()); }, 6},
        TDamageCase{"XmpOnly", [] { return WithSegments(PlainJpeg(), Segment(0xE1, Xmp)); }, 1},
        TDamageCase{"XmpThenExif",
                    [] {
                      TBytes segments = Segment(0xE1, Xmp);
                      const TBytes exif = Segment(0xE1, Orientation6().Make());
                      segments.insert(segments.end(), exif.begin(), exif.end());
                      return WithSegments(PlainJpeg(), segments);
                    },
                    6},
        // Behind the first scan is no place for it.
        TDamageCase{"AfterTheScan",
                    [] {
                      TBytes jpeg = PlainJpeg();
                      const TBytes exif = Segment(0xE1, Orientation6().Make());
                      jpeg.insert(jpeg.end() - 2, exif.begin(), exif.end());
                      return jpeg;
                    },
                    1},
        TDamageCase{"ValueZero", [] { return Changed([](TExifMaker& m) { m.Ifd0[0].Value = 0; }); },
                    1},
        TDamageCase{"ValueNine", [] { return Changed([](TExifMaker& m) { m.Ifd0[0].Value = 9; }); },
                    1},
        TDamageCase{"ValueFFFF",
                    [] { return Changed([](TExifMaker& m) { m.Ifd0[0].Value = 0xFFFF; }); }, 1},
        TDamageCase{"LongType",
                    [] { return Changed([](TExifMaker& m) { m.Ifd0[0].Type = LongType; }); }, 1},
        TDamageCase{"TwoValues", [] { return Changed([](TExifMaker& m) { m.Ifd0[0].Count = 2; }); },
                    1},
        // Two bytes a value: the values would lie far past the data.
        TDamageCase{"HugeValueCount",
                    [] { return Changed([](TExifMaker& m) { m.Ifd0[0].Count = 0x40000000; }); }, 1},
        TDamageCase{"IfdPastTheEnd",
                    [] { return Changed([](TExifMaker& m) { m.FirstIfd = 0xFFFFFFF0; }); }, 1},
        TDamageCase{"IfdInsideTheHeader",
                    [] { return Changed([](TExifMaker& m) { m.FirstIfd = 2; }); }, 1},
        TDamageCase{"UnknownByteOrder",
                    [] { return Changed([](TExifMaker& m) { m.ByteOrder = "XY"; }); }, 1},
        // An IFD that claims more entries than it holds is read as far as
        // its data goes.
        TDamageCase{"HugeEntryCount",
                    [] { return Changed([](TExifMaker& m) { m.Ifd0Count = 0xFFFF; }); }, 6},
        // Only the first IFD counts: the second describes the thumbnail.
        TDamageCase{"InTheThumbnailsIfd",
                    [] {
                      return Changed([](TExifMaker& m) {
                        m.Ifd1 = m.Ifd0;
                        m.Ifd0 = {TIfdEntry{0x0131, 2, 1, 'x'}};  // Software: "x"
                      });
                    },
                    1},
        // Pointers back into the same IFD: read once, no endless walk.
        TDamageCase{"ExifIfdPointsAtItsParent",
                    [] {
                      return Changed([](TExifMaker& m) {
                        m.Ifd0.push_back(TIfdEntry{ExifIfdTag, LongType, 1, 8});
                      });
                    },
                    6},
        TDamageCase{"SegmentCut",
                    [] {
                      const TBytes jpeg = JpegWithExif(Orientation6());
                      return TBytes(jpeg.begin(), jpeg.begin() + 20 + 6 + 8 + 2 + 6);
                    },
                    1},
        TDamageCase{
            "SegmentLongerThanTheFile",
            [] { return WithSegments(PlainJpeg(), Segment(0xE1, Orientation6().Make(), 0xFFFF)); },
            1}));

// The orientation entry is read once its 12 bytes are there, and not before.
TEST(ExifOrientationTest, CutExifDataGivesTheTagOnlyWhenWhole) {
  const TBytes payload = Orientation6().Make();
  const size_t entryEnd = 6 + 8 + 2 + 12;  // header, TIFF header, count, entry
  ASSERT_EQ(payload.size(), entryEnd + 4);
  for (size_t length = 0; length <= payload.size(); ++length) {
    const TBytes cut(payload.begin(), payload.begin() + long(length));
    EXPECT_EQ(JpegExifOrientation(WithSegments(PlainJpeg(), Segment(0xE1, cut))),
              length >= entryEnd ? 6 : 1)
        << "EXIF data cut to " << length << " bytes";
  }
}

}  // namespace
}  // namespace vemlo

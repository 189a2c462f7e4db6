#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "codecs/HeifBoxes.h"

namespace vemlo {
namespace {

using TBytes = std::vector<uint8_t>;

void Put(TBytes& out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

TBytes Box(const char* type, const TBytes& payload) {
  TBytes out;
  Put(out, payload.size() + 8, 4);
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

TBytes FullBox(const char* type, int version, const TBytes& payload) {
  TBytes body = {uint8_t(version), 0, 0, 0};
  body.insert(body.end(), payload.begin(), payload.end());
  return Box(type, body);
}

TBytes Join(std::initializer_list<TBytes> parts) {
  TBytes out;
  for (const TBytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TBytes GridData(uint64_t width, uint64_t height, bool wide) {
  TBytes out = {0, uint8_t(wide ? 1 : 0), 1, 2};  // 2 rows, 3 columns
  Put(out, width, wide ? 4 : 2);
  Put(out, height, wide ? 4 : 2);
  return out;
}

TBytes OverlayData(uint64_t width, uint64_t height) {
  TBytes out = {0, 0};
  Put(out, 0xFFFF, 8);  // fill: four 16-bit values
  Put(out, width, 2);
  Put(out, height, 2);
  Put(out, 0, 4);  // the one layer's offset
  return out;
}

// An item and where its data lies: in idat (method 1) or in the file after
// the meta box (method 0), in one or two extents.
struct TItemSpec {
  uint32_t Id;
  const char* Type;
  TBytes Data;
  int Method = 1;
  bool Split = false;
};

// A file of ftyp, meta (hdlr, pitm, iinf, iloc, idat, iprp with an hvcC
// property) and mdat. version picks 16-bit (0 and 1) or 32-bit (2, infe 3)
// item ids in iloc and infe.
TBytes HeifFile(const std::vector<TItemSpec>& items, int ilocVersion = 1) {
  const int idBytes = ilocVersion == 2 ? 4 : 2;
  TBytes infes;
  for (const TItemSpec& item : items) {
    TBytes infe;
    Put(infe, item.Id, idBytes);
    Put(infe, 0, 2);
    infe.insert(infe.end(), item.Type, item.Type + 4);
    infes = Join({infes, FullBox("infe", idBytes == 4 ? 3 : 2, infe)});
  }
  TBytes iinfBody;
  Put(iinfBody, items.size(), 2);
  const TBytes iinf = FullBox("iinf", 0, Join({iinfBody, infes}));

  TBytes idatData, mdatData;
  for (const TItemSpec& item : items) {
    TBytes& to = item.Method == 1 ? idatData : mdatData;
    to.insert(to.end(), item.Data.begin(), item.Data.end());
  }
  const TBytes hvcC = Box("hvcC", {1, 2, 3});
  const TBytes iprp = Box("iprp", Box("ipco", Join({hvcC, Box("hvcC", {4, 5})})));
  const TBytes idat = Box("idat", idatData);
  const TBytes hdlr =
      FullBox("hdlr", 0, {0, 0, 0, 0, 'p', 'i', 'c', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const TBytes pitm = FullBox("pitm", 0, {0, 1});
  const TBytes ftyp = Box("ftyp", {'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1'});

  // iloc last in meta, so that its size is known when the file offsets are.
  const auto iloc = [&](size_t mdatStart) {
    TBytes body;
    Put(body, 0x4440, 2);  // 4-byte offsets, lengths and base offsets
    Put(body, items.size(), ilocVersion == 2 ? 4 : 2);
    size_t idatAt = 0, mdatAt = 0;
    for (const TItemSpec& item : items) {
      Put(body, item.Id, idBytes);
      if (ilocVersion >= 1) Put(body, uint64_t(item.Method), 2);
      Put(body, 0, 2);  // data reference
      size_t& at = item.Method == 1 ? idatAt : mdatAt;
      Put(body, item.Method == 1 ? 0 : mdatStart, 4);  // base offset
      const size_t first = item.Split ? 3 : item.Data.size();
      Put(body, item.Split ? 2 : 1, 2);
      Put(body, at, 4);
      Put(body, first, 4);
      if (item.Split) {
        Put(body, at + first, 4);
        Put(body, item.Data.size() - first, 4);
      }
      at += item.Data.size();
    }
    return FullBox("iloc", ilocVersion, body);
  };
  const size_t metaSize =
      12 + hdlr.size() + pitm.size() + iinf.size() + idat.size() + iprp.size() + iloc(0).size();
  const size_t mdatStart = ftyp.size() + metaSize + 8;
  const TBytes meta = FullBox("meta", 0, Join({hdlr, pitm, iinf, idat, iprp, iloc(mdatStart)}));
  return Join({ftyp, meta, Box("mdat", mdatData)});
}

// "?" stands for a canvas that cannot be read.
std::string CanvasText(const std::vector<std::optional<THeifCanvas>>& canvases) {
  std::string text;
  for (const std::optional<THeifCanvas>& c : canvases) {
    text += (text.empty() ? "" : ", ") +
            (c ? std::to_string(c->Width) + "x" + std::to_string(c->Height) : "?");
  }
  return text;
}

struct TCanvasCase {
  const char* Name;
  std::function<TBytes()> File;
  const char* Canvases;
};

void PrintTo(const TCanvasCase& c, std::ostream* os) {
  *os << c.Name;
}

class HeifCanvasTest : public testing::TestWithParam<TCanvasCase> {};

TEST_P(HeifCanvasTest, ReadsTheSizeFromTheItemsData) {
  EXPECT_EQ(CanvasText(HeifDerivedCanvases(GetParam().File())), GetParam().Canvases);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeifCanvasTest,
    testing::Values(TCanvasCase{"GridInIdat",
                                [] {
                                  return HeifFile({{1, "grid", GridData(13, 7, false)}});
                                },
                                "13x7"},
                    TCanvasCase{"GridWith32BitSides",
                                [] {
                                  return HeifFile({{1, "grid", GridData(70000, 5, true)}});
                                },
                                "70000x5"},
                    TCanvasCase{"OverlayInTheFile",
                                [] {
                                  return HeifFile({{1, "iovl", OverlayData(640, 480), 0}});
                                },
                                "640x480"},
                    TCanvasCase{
                        "InTwoExtents",
                        [] {
                          return HeifFile({{1, "grid", GridData(300, 200, false), 0, true}});
                        },
                        "300x200"},
                    TCanvasCase{"CodedImagesHaveNone",
                                [] {
                                  return HeifFile({{1, "hvc1", GridData(300, 200, false)}});
                                },
                                ""},
                    TCanvasCase{"EveryGridAndOverlay",
                                [] {
                                  return HeifFile({{1, "grid", GridData(64, 48, false)},
                                                   {2, "hvc1", {9, 9, 9}},
                                                   {3, "iovl", OverlayData(32, 24), 0},
                                                   {4, "grid", GridData(16, 12, false)}});
                                },
                                "64x48, 32x24, 16x12"},
                    TCanvasCase{"Version2Ids",
                                [] {
                                  return HeifFile({{70000, "grid", GridData(13, 7, false)}}, 2);
                                },
                                "13x7"},
                    TCanvasCase{"Version0FileOffsets",
                                [] {
                                  return HeifFile({{1, "iovl", OverlayData(8, 6), 0}}, 0);
                                },
                                "8x6"},
                    // Too short for the sides.
                    TCanvasCase{"ShortData",
                                [] {
                                  return HeifFile({{1, "grid", {0, 0, 1, 2, 0}}});
                                },
                                "?"},
                    TCanvasCase{"EmptyData",
                                [] {
                                  return HeifFile({{1, "hvc1", {9}}, {2, "grid", {}}});
                                },
                                "?"}));

// Cut anywhere, a file gives its canvas, none (when the cut takes the item
// or the meta box) or one that cannot be read, never a wrong one.
TEST(HeifBoxesTest, CutFilesGiveNoWrongCanvas) {
  const TBytes file = HeifFile({{1, "iovl", OverlayData(640, 480), 0}});
  ASSERT_EQ(CanvasText(HeifDerivedCanvases(file)), "640x480");
  for (size_t length = 0; length < file.size(); ++length) {
    const std::string text =
        CanvasText(HeifDerivedCanvases(TBytes(file.begin(), file.begin() + long(length))));
    EXPECT_TRUE(text.empty() || text == "640x480" || text == "?")
        << "cut to " << length << ": " << text;
  }
}

TEST(HeifBoxesTest, ExtentsOutsideTheFileCannotBeRead) {
  TBytes file = HeifFile({{1, "iovl", OverlayData(640, 480), 0}});
  // Drop the mdat box that holds the overlay's data.
  file.resize(file.size() - 8 - OverlayData(640, 480).size());
  EXPECT_EQ(CanvasText(HeifDerivedCanvases(file)), "?");
}

// libheif reads an extent that begins in idat on past its end, into the
// boxes after it.
TEST(HeifBoxesTest, ExtentsPastTheIdatCannotBeRead) {
  TBytes file = HeifFile({{1, "grid", GridData(13, 7, false)}});
  // iloc comes last in the meta box, which an empty mdat follows; its last
  // field is the extent's length, 8.
  const size_t length = file.size() - 8 - 4;
  ASSERT_EQ(file[length + 3], 8);
  file[length + 3] = 9;
  EXPECT_EQ(CanvasText(HeifDerivedCanvases(file)), "?");
}

// libheif reads one of several meta, iloc or idat boxes, or iloc entries of
// an item; which one may change between its versions. Every reading counts.
TEST(HeifBoxesTest, EveryMetaIlocAndIdatIsRead) {
  const TBytes file = HeifFile({{1, "grid", GridData(13, 7, false)}});
  const TBytes big = HeifFile({{1, "grid", GridData(28000, 28000, false)}});
  // A file's meta box comes after its ftyp, which is 20 bytes.
  const auto metaOf = [](const TBytes& f) {
    const size_t size = size_t(f[20]) << 24 | size_t(f[21]) << 16 | size_t(f[22]) << 8 | f[23];
    return TBytes(f.begin() + 20, f.begin() + long(20 + size));
  };
  EXPECT_EQ(CanvasText(HeifDerivedCanvases(Join({file, metaOf(big)}))), "13x7, 28000x28000");
  EXPECT_EQ(CanvasText(HeifDerivedCanvases(Join({metaOf(big), file}))), "28000x28000, 13x7");

  // Inside one meta box, after its own idat and iloc: an idat of two grids'
  // data, and an iloc with two entries for the item, one at each offset.
  TBytes iloc;
  Put(iloc, 0x4440, 2);
  Put(iloc, 2, 2);
  for (const uint64_t offset : {0, 8}) {
    Put(iloc, 1, 2);      // the item
    Put(iloc, 1, 2);      // in idat
    Put(iloc, 0, 2 + 4);  // data reference, base offset
    Put(iloc, 1, 2);      // one extent
    Put(iloc, offset, 4);
    Put(iloc, 8, 4);
  }
  TBytes meta =
      Join({metaOf(file), Box("idat", Join({GridData(28000, 5, false), GridData(6, 4, false)})),
            FullBox("iloc", 1, iloc)});
  for (int i = 0; i < 4; ++i) meta[size_t(i)] = uint8_t(meta.size() >> (24 - 8 * i));
  // Offset 8 lies at the end of the first idat, where nothing can be read.
  EXPECT_EQ(CanvasText(HeifDerivedCanvases(Join({TBytes(file.begin(), file.begin() + 20), meta}))),
            "13x7, 28000x5, 13x7, 28000x5, ?, 6x4");
}

TEST(HeifBoxesTest, FindsEveryHevcConfiguration) {
  const TBytes file = HeifFile({{1, "hvc1", {9}}});
  const std::vector<std::span<const uint8_t>> configs = HeifHevcConfigs(file);
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(TBytes(configs[0].begin(), configs[0].end()), TBytes({1, 2, 3}));
  EXPECT_EQ(TBytes(configs[1].begin(), configs[1].end()), TBytes({4, 5}));
}

}  // namespace
}  // namespace vemlo

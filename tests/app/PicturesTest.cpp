/*
 * Checks the pictures built into the program, and the lookup that finds them. The table from
 * EmbeddedPictures must hold its entries in number order, because the tests pair entry n - 1 with
 * the name "SRC" plus n. One parameterised test takes a picture at a time, walks its JPEG segments
 * by hand and then decodes it, so a wrong file shows up apart from a decoder problem. The pairwise
 * test decodes the whole set and compares each picture with the others. The last tests pin down
 * FindResource itself: case, type and the error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/EmbeddedPictures.h"
#include "codecs/JpegDecoder.h"
#include "framework/Resources.h"

namespace vemlo {
namespace {

constexpr int PictureCount = 16;

// n counts from 1. A number with no entry makes FindResource throw EResNotFound rather than return
// an empty span.
std::span<const uint8_t> Picture(int n) {
  return FindResource(EmbeddedPictures(), "SRC" + std::to_string(n), "JPEG");
}

// The markers of the segments before the first scan, in file order.
std::vector<uint8_t> MarkersBeforeScan(std::span<const uint8_t> file) {
  std::vector<uint8_t> markers;
  // An empty result means the two-byte start marker FF D8 is absent, which the test reports
  // separately from a missing scan.
  if (file.size() < 2 || file[0] != 0xFF || file[1] != 0xD8) return markers;
  size_t at = 2;
  // Four bytes are needed for a marker and its length. A truncated file or a byte other than FF
  // where a marker belongs ends the walk, so the last marker is then not DA.
  while (at + 4 <= file.size() && file[at] == 0xFF) {
    const uint8_t marker = file[at + 1];
    markers.push_back(marker);
    if (marker == 0xDA) break;  // start of scan: entropy-coded data follows
    // The length is big-endian and counts its own two bytes but not the marker. Length bytes 00 10
    // give 16, so the next marker is 18 bytes on.
    at += 2 + (size_t(file[at + 2]) << 8 | file[at + 3]);
  }
  return markers;
}

// Start-of-frame markers are C0 to CF, except C4 (Huffman tables), C8 and CC.
bool IsStartOfFrame(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

TEST(EmbeddedPictures, AreSixteenJpegResourcesNamedSrc1ToSrc16) {
  const auto table = EmbeddedPictures();
  ASSERT_EQ(table.size(), size_t(PictureCount));
  for (int n = 1; n <= PictureCount; ++n) {
    EXPECT_STREQ(table[size_t(n - 1)].Type, "JPEG");
    EXPECT_EQ(table[size_t(n - 1)].Name, "SRC" + std::to_string(n));
  }
}

class EmbeddedPicture : public testing::TestWithParam<int> {};

TEST_P(EmbeddedPicture, IsABaselineJpegOf774By600) {
  const auto file = Picture(GetParam());
  EXPECT_GE(file.size(), 20'000u);
  EXPECT_LE(file.size(), 400'000u);

  const std::vector<uint8_t> markers = MarkersBeforeScan(file);
  ASSERT_FALSE(markers.empty()) << "no JPEG start marker";
  EXPECT_EQ(markers.back(), 0xDA) << "no scan found";
  std::vector<uint8_t> frames;
  for (uint8_t marker : markers) {
    if (IsStartOfFrame(marker)) frames.push_back(marker);
  }
  // Comparing the whole list demands exactly one frame as well as its type; two C0 frames would
  // fail too.
  EXPECT_EQ(frames, std::vector<uint8_t>{0xC0}) << "the only frame must be baseline (SOF0)";

  const TBitmap picture = DecodeJpeg(file);
  EXPECT_EQ(picture.Width(), 774);
  EXPECT_EQ(picture.Height(), 600);
}

// Range leaves out its end, so the + 1 is what brings in the last picture.
INSTANTIATE_TEST_SUITE_P(Numbers, EmbeddedPicture, testing::Range(1, PictureCount + 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return "SRC" + std::to_string(info.param);
                         });

// Mean absolute difference per colour channel, over every third pixel of
// every third row.
double MeanDifference(const TBitmap& a, const TBitmap& b) {
  double sum = 0;
  long count = 0;
  for (int y = 0; y < a.Height(); y += 3) {
    for (int x = 0; x < a.Width(); x += 3) {
      const TPixel p = a.At(x, y);
      const TPixel q = b.At(x, y);
      sum += std::abs(PixelRed(p) - PixelRed(q)) + std::abs(PixelGreen(p) - PixelGreen(q)) +
             std::abs(PixelBlue(p) - PixelBlue(q));
      // Three channels are counted for each sampled pixel. Differences of 10, 20 and 30 in one
      // pixel add 60 to sum and 3 to count, a mean of 20. Both pictures need the same size, as the
      // loops follow a's.
      count += 3;
    }
  }
  return sum / double(count);
}

TEST(EmbeddedPictures, DifferClearlyFromEachOther) {
  std::vector<TBitmap> pictures;
  for (int n = 1; n <= PictureCount; ++n) pictures.push_back(DecodeJpeg(Picture(n)));
  for (int i = 0; i < PictureCount; ++i) {
    // Starting at i + 1 takes each pair once and no picture with itself: 16 pictures give 120
    // comparisons.
    for (int j = i + 1; j < PictureCount; ++j) {
      EXPECT_GT(MeanDifference(pictures[size_t(i)], pictures[size_t(j)]), 25)
          << "pictures " << i + 1 << " and " << j + 1 << " look alike";
    }
  }
}

TEST(FindResource, IgnoresCaseOfNameAndType) {
  const auto table = EmbeddedPictures();
  const auto found = FindResource(table, "src7", "jpeg");
  // Comparing addresses rather than contents shows that the span views the table's own bytes.
  // Index 6 is SRC7.
  EXPECT_EQ(found.data(), table[6].Data);
  EXPECT_EQ(found.size(), table[6].Size);
}

TEST(FindResource, MatchesTypeAsWellAsName) {
  static const unsigned char Jpeg[] = {1, 2, 3};
  static const unsigned char Png[] = {4, 5};
  const TResourceEntry table[] = {{"JPEG", "Logo", Jpeg, sizeof Jpeg},
                                  {"PNG", "Logo", Png, sizeof Png}};
  // Both entries share a name, so only the type can pick the right one.
  EXPECT_EQ(FindResource(table, "LOGO", "png").data(), Png);
  EXPECT_EQ(FindResource(table, "logo", "Jpeg").data(), Jpeg);
}

TEST(FindResource, RaisesResourceNotFoundNamingTheName) {
  const struct {
    const char* Name;
    const char* Type;
    const char* Text;
  } cases[] = {
      {"SRC17", "JPEG", "Resource SRC17 not found"},
      {"SRC1", "PNG", "Resource SRC1 not found"},  // right name, wrong type
      {"SRC", "JPEG", "Resource SRC not found"},   // a prefix is not a match
      {"", "JPEG", "Resource  not found"},
  };
  for (const auto& c : cases) {
    try {
      FindResource(EmbeddedPictures(), c.Name, c.Type);
      // Reached only when nothing was thrown; without it a lookup that wrongly succeeds would pass
      // unnoticed.
      ADD_FAILURE() << c.Name << " of type " << c.Type << " was found";
    } catch (const EResNotFound& e) {
      EXPECT_STREQ(e.what(), c.Text);
    }
  }
}

}  // namespace
}  // namespace vemlo

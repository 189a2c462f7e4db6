#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "raster/Orientation.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::RandomPicture;
using test::SameBitmap;

// Pixels named by letters, with a top byte the result must keep.
TPixel Letter(char c) {
  return 0xA5000000u | TPixel(uint8_t(c));
}

TBitmap LetterPicture(const std::vector<std::string>& rows) {
  TBitmap b(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.At(x, y) = Letter(rows[size_t(y)][size_t(x)]);
  return b;
}

struct TLetterCase {
  int Orientation;
  std::vector<std::string> Shows;
};

void PrintTo(const TLetterCase& c, std::ostream* os) {
  *os << c.Orientation;
}

class OrientationLetterTest : public testing::TestWithParam<TLetterCase> {};

// The stored picture is ABC over DEF; each case is how it must show.
TEST_P(OrientationLetterTest, ShowsUpright) {
  const TBitmap stored = LetterPicture({"ABC", "DEF"});
  EXPECT_TRUE(
      SameBitmap(OrientedBitmap(stored, GetParam().Orientation), LetterPicture(GetParam().Shows)));
}

INSTANTIATE_TEST_SUITE_P(
    Exif, OrientationLetterTest,
    testing::Values(TLetterCase{1, {"ABC", "DEF"}},
                    TLetterCase{2, {"CBA", "FED"}},        // mirrored left to right
                    TLetterCase{3, {"FED", "CBA"}},        // half a turn
                    TLetterCase{4, {"DEF", "ABC"}},        // mirrored top to bottom
                    TLetterCase{5, {"AD", "BE", "CF"}},    // transposed
                    TLetterCase{6, {"DA", "EB", "FC"}},    // clockwise: ABC down the right
                    TLetterCase{7, {"FC", "EB", "DA"}},    // transversed
                    TLetterCase{8, {"CF", "BE", "AD"}}));  // counter-clockwise

// The slow way: each orientation as the stored picture transposed and/or
// mirrored, one pixel at a time.
TBitmap Transposed(const TBitmap& p) {
  TBitmap out(p.Height(), p.Width());
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) out.At(x, y) = p.At(y, x);
  return out;
}

TBitmap Mirrored(const TBitmap& p, bool leftRight, bool topBottom) {
  TBitmap out(p.Width(), p.Height());
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x)
      out.At(x, y) = p.At(leftRight ? p.Width() - 1 - x : x, topBottom ? p.Height() - 1 - y : y);
  return out;
}

TBitmap ReferenceOriented(const TBitmap& p, int orientation) {
  const bool transpose = orientation >= 5;
  // After a transpose, a clockwise turn is a left-right mirror away.
  static const bool LeftRight[9] = {false, false, true, true, false, false, true, true, false};
  static const bool TopBottom[9] = {false, false, false, true, true, false, false, true, true};
  return Mirrored(transpose ? Transposed(p) : p, LeftRight[orientation], TopBottom[orientation]);
}

struct TSize {
  int Width, Height;
};

void PrintTo(const TSize& s, std::ostream* os) {
  *os << s.Width << "x" << s.Height;
}

class OrientationSizeTest : public testing::TestWithParam<TSize> {};

// Sizes that fill the copy's tiles partly, exactly, and by a column or row.
TEST_P(OrientationSizeTest, EveryOrientationMatchesThePixelByPixelOne) {
  const TBitmap stored = RandomPicture(GetParam().Width, GetParam().Height, 7);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    EXPECT_TRUE(
        SameBitmap(OrientedBitmap(stored, orientation), ReferenceOriented(stored, orientation)))
        << "orientation " << orientation;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrientationSizeTest,
                         testing::Values(TSize{1, 1}, TSize{1, 7}, TSize{7, 1}, TSize{64, 64},
                                         TSize{65, 63}, TSize{130, 200}, TSize{1000, 700}));

TEST(OrientationTest, EachOrientationIsUndoneByItsInverse) {
  const TBitmap stored = RandomPicture(97, 61, 3);
  // 6 and 8 undo each other; every other one undoes itself.
  const int Inverse[9] = {0, 1, 2, 3, 4, 5, 8, 7, 6};
  for (int orientation = 1; orientation <= 8; ++orientation) {
    EXPECT_TRUE(SameBitmap(
        OrientedBitmap(OrientedBitmap(stored, orientation), Inverse[orientation]), stored))
        << "orientation " << orientation;
  }
}

TEST(OrientationTest, OtherValuesLeaveThePictureAsItIs) {
  const TBitmap stored = RandomPicture(5, 3, 11);
  for (int orientation : {0, -1, 9, 100}) {
    EXPECT_TRUE(SameBitmap(OrientedBitmap(stored, orientation), stored))
        << "orientation " << orientation;
  }
}

TEST(OrientationTest, EmptyPicturesTurnToo) {
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const TBitmap result = OrientedBitmap(TBitmap(0, 5), orientation);
    EXPECT_EQ(result.Width(), orientation >= 5 ? 5 : 0) << "orientation " << orientation;
    EXPECT_EQ(result.Height(), orientation >= 5 ? 0 : 5) << "orientation " << orientation;
  }
}

}  // namespace
}  // namespace vemlo

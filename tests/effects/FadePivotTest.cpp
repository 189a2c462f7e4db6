// Fade and pivot: the two pixel helpers against their plain formulas, and the
// five styles on small coordinate pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <utility>

#include "effects/FadePivot.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

// The blend as written: one pixel at a time, one division per byte.
TBitmap PlainBlend(TBitmap dest, const TBitmap& source, int percent) {
  // Only the source's area is walked. With a 13 x 9 dest and a 6 x 5 source, columns from 6 and
  // rows from 5 keep their pixels.
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) {
      TPixel& d = dest.At(x, y);
      const TPixel s = source.At(x, y);
      // The top byte stays that of dest; the source's is ignored.
      TPixel out = d & 0xFF000000u;
      for (int shift : {0, 8, 16}) {
        const int db = int(d >> shift) & 0xFF, sb = int(s >> shift) & 0xFF;
        // The division drops the fraction: 255 under 0 at 1 percent is 25245 / 100 = 252. With
        // percent from 0 to 100 the result stays within 0 to 255 and cannot spill into the next
        // byte.
        out |= TPixel((db * (100 - percent) + sb * percent) / 100) << shift;
      }
      d = out;
    }
  return dest;
}

// The rotation as written: every destination pixel computed on its own, with
// 64-bit products and an explicit test of the source position.
TBitmap PlainRotate(TBitmap dest, const TBitmap& source, int px, int py, long double angle) {
  // The factors come from RotationFactors itself, so a comparison with this function cannot show
  // an error in them; RotationFactorsAreTruncatedNotRounded holds them to fixed numbers instead.
  const auto [kc, ks] = RotationFactors(angle);
  const int64_t w = source.Width(), h = source.Height();
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x) {
      // v, py and sb count rows from the bottom of the picture, while y counts from the top; hence
      // h - 1 - sb when the source is read.
      const int64_t u = x + 1 - px, v = h - py - y;
      // The factors are scaled by 65536 and the shift takes that out again, rounding down. A
      // product of -1 gives -1, where a division would give 0 and pull a pixel from outside into
      // the picture.
      const int64_t sx = px + ((u * kc - v * ks) >> 16);
      const int64_t sb = py + ((u * ks + v * kc) >> 16);
      // A position outside the source writes nothing, so dest keeps its old pixel there.
      if (sx >= 0 && sx < w && sb >= 0 && sb < h)
        dest.At(int(x), int(y)) = source.At(int(sx), int(h - 1 - sb));
    }
  return dest;
}

void DrawStyle(int style, TBitmap& display, const TBitmap& image, int progress) {
  const TRect R{0, 0, image.Width(), image.Height()};
  EffectTable[size_t(style)].Proc(display, image, R, 4, progress);
}

int CountTagged(const TBitmap& b, int tag) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += test::CodedTag(b.At(x, y)) == tag;
  return n;
}

// --- Fade ---------------------------------------------------------------

struct TFadeCase {
  int oldByte, newByte, progress, expected;
};

TEST(FadePivot, FadeBytesDropTheFraction) {
  const TFadeCase cases[] = {
      {255, 0, 1, 252},   // 252.45
      {255, 0, 99, 2},    // 2.55
      {101, 0, 50, 50},   // 50.5
      {0, 255, 1, 2},     // 2.55
      {0, 255, 99, 252},  // 252.45
  };
  for (const auto& c : cases) {
    // The multiplication puts one value into all three colour bytes. Display and image get
    // different fourth bytes, so the expected 0xA5 shows that the display's own survives.
    const auto grey = [](int b, TPixel fourth) { return TPixel(b * 0x010101) | (fourth << 24); };
    TBitmap display = test::FilledPicture(3, 2, grey(c.oldByte, 0xA5));
    const TBitmap image = test::FilledPicture(3, 2, grey(c.newByte, 0x3C));
    DrawStyle(118, display, image, c.progress);
    EXPECT_TRUE(test::SameBitmap(display, test::FilledPicture(3, 2, grey(c.expected, 0xA5))))
        << c.oldByte << " over " << c.newByte << " at progress " << c.progress;
  }
}

TEST(FadePivot, BlendEqualsPlainFormulaForEveryBytePairAndPercent) {
  // Display byte a and picture byte b meet in every order at every percent.
  TBitmap display(256, 256), image(256, 256);
  // Each of the three colour bytes meets all 65536 pairs once: a with b, b with a, and 255 - a
  // with a ^ b, which runs through all values of b for a fixed a.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      display.At(a, b) = TPixel(a) | TPixel(b) << 8 | TPixel(255 - a) << 16 | TPixel(a ^ b) << 24;
      image.At(a, b) = TPixel(b) | TPixel(a) << 8 | TPixel(a ^ b) << 16 | TPixel(b) << 24;
    }
  for (int percent = 0; percent <= 100; ++percent) {
    // BlendBitmaps writes into its first argument, so each percent starts from a fresh copy.
    TBitmap blended = display;
    BlendBitmaps(blended, image, percent);
    ASSERT_TRUE(test::SameBitmap(blended, PlainBlend(display, image, percent)))
        << "percent " << percent;
  }
}

TEST(FadePivot, BlendEqualsPlainFormulaOnOddSizes) {
  struct TCase {
    int destW, destH, sourceW, sourceH;
  };
  // The destination widths are all odd, which would expose a loop that takes pixels in groups and
  // mishandles the rest. The last case has a source smaller than its destination, whose remaining
  // pixels must stay.
  const TCase cases[] = {{1, 1, 1, 1},     {3, 1, 3, 1},     {5, 7, 5, 7},
                         {37, 11, 37, 11}, {101, 3, 101, 3}, {13, 9, 6, 5}};
  uint32_t seed = 1;
  for (const auto& c : cases)
    for (int percent : {0, 1, 37, 50, 99, 100}) {
      const TBitmap display = test::RandomPicture(c.destW, c.destH, ++seed);
      const TBitmap image = test::RandomPicture(c.sourceW, c.sourceH, ++seed);
      TBitmap blended = display;
      BlendBitmaps(blended, image, percent);
      EXPECT_TRUE(test::SameBitmap(blended, PlainBlend(display, image, percent)))
          << c.destW << "x" << c.destH << " over " << c.sourceW << "x" << c.sourceH << " at "
          << percent;
    }
}

TEST(FadePivot, BlendTakesPercentOutsideItsRangeAsTheNearestEnd) {
  const TBitmap display = test::RandomPicture(7, 3, 11);
  const TBitmap image = test::RandomPicture(7, 3, 12);
  // The plain formula gets the nearest end because it has no limit of its own: at -5 a display
  // byte of 255 over 0 would become 267 and run into the next byte.
  for (auto [percent, nearest] : {std::pair{-5, 0}, {101, 100}, {100000, 100}}) {
    TBitmap blended = display;
    BlendBitmaps(blended, image, percent);
    EXPECT_TRUE(test::SameBitmap(blended, PlainBlend(display, image, nearest))) << percent;
  }
}

// --- Rotation factors and the pivot styles --------------------------------

TEST(FadePivot, RotationFactorsAreTruncatedNotRounded) {
  struct TCase {
    int progress, kc, ks;
  };
  // The angle of styles 119 and 122: (100 - Progress) x pi / 200.
  for (const auto& c : {TCase{50, 46340, -46340}, TCase{99, 65527, -1029}}) {
    // cos(pi / 4) x 65536 is 46340.95, which rounding would make 46341. Negative factors drop the
    // fraction towards zero too: at progress 99, -1029.4 becomes -1029, not -1030.
    const auto f = RotationFactors((long double)(100 - c.progress) * Pi / 200);
    EXPECT_EQ(f.Kc, c.kc) << "progress " << c.progress;
    EXPECT_EQ(f.Ks, c.ks) << "progress " << c.progress;
  }
}

TEST(FadePivot, PivotFromTopLeftHalfWayOn40By24) {
  const TBitmap image = test::CoordinatePicture(40, 24, 2);
  TBitmap display = test::CoordinatePicture(40, 24, 1);
  DrawStyle(119, display, image, 50);
  // The plain formula gives this pixel with pivot (-1, -1), just outside the bottom left corner,
  // and angle pi / 4. There u = 2 and v = 25, so sx = -1 + (27 x 46340 >> 16) = 18 and sb = -1 +
  // (23 x 46340 >> 16) = 15, which is row 23 - 15 = 8 from the top.
  EXPECT_EQ(display.At(0, 0), test::Coded(18, 8, 2)) << test::DescribePixel(display.At(0, 0));
  for (auto [x, y] : {std::pair{39, 0}, {0, 23}, {39, 23}})
    EXPECT_EQ(display.At(x, y), test::Coded(x, y, 1)) << "corner (" << x << ", " << y << ")";
  EXPECT_EQ(CountTagged(display, 2), 253);
}

TEST(FadePivot, PivotPixelCountsOn40By24) {
  struct TCase {
    int style, progress, newPixels;
  };
  // The picture has 960 pixels, so at progress 99 style 121 covers it whole while style 119 still
  // leaves 24 old ones. The counts differ between the styles and cannot be carried over from one
  // to another.
  const TCase cases[] = {{119, 1, 0},  {119, 2, 0},    {119, 4, 0},
                         {122, 1, 23}, {119, 99, 936}, {121, 99, 960}};
  const TBitmap image = test::CoordinatePicture(40, 24, 2);
  for (const auto& c : cases) {
    TBitmap display = test::CoordinatePicture(40, 24, 1);
    DrawStyle(c.style, display, image, c.progress);
    EXPECT_EQ(CountTagged(display, 2), c.newPixels)
        << "style " << c.style << " at progress " << c.progress;
  }
}

TEST(FadePivot, EachPivotEntersFirstAtItsOwnCorner) {
  // Early in the run only a thin wedge of the new picture is inside the
  // frame, at the corner the style's name gives.
  struct TCase {
    int style, x, y;
  };
  const int w = 200, h = 120;
  const TCase cases[] = {{119, 0, 0}, {120, 0, h - 1}, {121, w - 1, 0}, {122, w - 1, h - 1}};
  const TBitmap image = test::CoordinatePicture(w, h, 2);
  for (const auto& c : cases) {
    TBitmap display = test::CoordinatePicture(w, h, 1);
    DrawStyle(c.style, display, image, 10);
    // All four corners are checked for each style, so two pivots exchanged in the table would fail
    // here.
    for (auto [x, y] : {std::pair{0, 0}, {0, h - 1}, {w - 1, 0}, {w - 1, h - 1}})
      EXPECT_EQ(test::CodedTag(display.At(x, y)), x == c.x && y == c.y ? 2 : 1)
          << "style " << c.style << " corner (" << x << ", " << y << ")";
  }
}

TEST(FadePivot, StylesDrawNothingOnPicturesWithoutPixels) {
  // There is no pixel to compare, so the test asks only that no call throws.
  for (auto [w, h] : {std::pair{5, 0}, {0, 5}, {0, 0}})
    for (int style = 118; style <= 122; ++style) {
      TBitmap display(w, h);
      const TBitmap image(w, h);
      EXPECT_NO_THROW(DrawStyle(style, display, image, 50)) << w << "x" << h;
    }
}

// --- RotateBitmap ---------------------------------------------------------

TEST(FadePivot, RotationEqualsPlainFormulaOnOddSizes) {
  struct TSize {
    int w, h;
  };
  const TSize sizes[] = {{1, 1}, {2, 3}, {7, 5}, {31, 17}, {17, 31}, {101, 3}};
  // Styles 119 and 122 stay between pi / 200 and 99 x pi / 200 for progress 99 down to 1. The
  // helper must also cope with 0, negative angles, a half turn and, with 7.0, more than a full
  // turn.
  const long double angles[] = {0,       Pi / 200,      -Pi / 200,      Pi / 4,
                                -Pi / 4, 99 * Pi / 200, -99 * Pi / 200, 1.0L,
                                Pi,      -2.5L,         3 * Pi / 2,     7.0L};
  uint32_t seed = 100;
  for (const auto& [w, h] : sizes) {
    const TBitmap image = test::RandomPicture(w, h, ++seed);
    const TBitmap display = test::RandomPicture(w, h, ++seed);
    // Four pivots lie just outside the corners, one lies within the picture's extent and one far
    // away from it.
    const std::pair<int, int> pivots[] = {{-1, -1}, {-1, h},        {w, -1},
                                          {w, h},   {w / 2, h / 3}, {-40, 2 * h + 9}};
    for (auto [px, py] : pivots)
      for (long double angle : angles) {
        TBitmap turned = display;
        RotateBitmap(turned, image, px, py, angle);
        ASSERT_TRUE(test::SameBitmap(turned, PlainRotate(display, image, px, py, angle)))
            << w << "x" << h << " pivot (" << px << ", " << py << ") angle " << double(angle);
      }
  }
}

TEST(FadePivot, RotationNeverWrapsNegativeSourceCoordinates) {
  // A half turn about (2, 1) on 6 x 4: destination (x, y) takes source
  // (3 - x, 5 - y). Columns 4 and 5 would read columns -1 and -2, rows 0 and 1
  // rows 5 and 4: all of them keep the old picture.
  const TBitmap image = test::CoordinatePicture(6, 4, 2);
  TBitmap display = test::CoordinatePicture(6, 4, 1);
  RotateBitmap(display, image, 2, 1, Pi);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // For (3, 2), u = 2 and v = 1; the half turn negates both, so sx = 2 - 2 = 0 and sb = 1 - 1
      // = 0. That is the bottom row, row 3 from the top, as 5 - y says.
      const bool inside = x <= 3 && y >= 2;
      EXPECT_EQ(display.At(x, y), inside ? test::Coded(3 - x, 5 - y, 2) : test::Coded(x, y, 1))
          << "(" << x << ", " << y << ") is " << test::DescribePixel(display.At(x, y));
    }
}

TEST(FadePivot, RotationProductsDoNotOverflowOnVeryWidePictures) {
  // At angle 0 every destination pixel (x, y) takes source (x + 1, y - 1),
  // whatever the pivot. Columns from 32766 on make u x Kc pass 2^31.
  const int w = 40000, h = 2;
  // Row 1 of the image carries the high bit, so a read from the wrong row shows. The display's
  // fill value occurs nowhere in the image and marks pixels left alone.
  TBitmap image(w, h), display(w, h);
  for (int x = 0; x < w; ++x) {
    image.At(x, 0) = TPixel(x);
    image.At(x, 1) = TPixel(x) | 0x80000000u;
    display.At(x, 0) = display.At(x, 1) = 0xFFFFFFFFu;
  }
  // With the pivot at -1, u is x + 2, so column 32766 gives 32768 x 65536 = 2^31, one more than a
  // signed 32-bit integer holds.
  RotateBitmap(display, image, -1, -1, 0);
  for (int x = 0; x < w; ++x) {
    ASSERT_EQ(display.At(x, 0), 0xFFFFFFFFu) << "row 0 has no source row, column " << x;
    ASSERT_EQ(display.At(x, 1), x + 1 < w ? TPixel(x + 1) : 0xFFFFFFFFu) << "column " << x;
  }
}

TEST(FadePivot, RotationEqualsPlainFormulaOnVeryWidePictures) {
  // This width is just enough for the small angles: with the pivot at -1 the last column has u =
  // 33002, and 33002 x 65527 = 2162522054 is above 2^31 - 1.
  const int w = 33001, h = 3;
  const TBitmap image = test::RandomPicture(w, h, 21);
  const TBitmap display = test::RandomPicture(w, h, 22);
  for (auto [px, py] : {std::pair{-1, -1}, {-1, h}, {w, -1}, {w, h}})
    for (long double angle : {Pi / 200, -Pi / 200, Pi / 4}) {
      TBitmap turned = display;
      RotateBitmap(turned, image, px, py, angle);
      ASSERT_TRUE(test::SameBitmap(turned, PlainRotate(display, image, px, py, angle)))
          << "pivot (" << px << ", " << py << ") angle " << double(angle);
    }
}

TEST(FadePivot, HelpersRefuseADestinationSmallerThanTheSource) {
  const TBitmap image(6, 5);
  // One destination lacks a column and the other a row, so each dimension has to be checked by
  // itself.
  for (auto [w, h] : {std::pair{5, 5}, {6, 4}}) {
    TBitmap display(w, h);
    EXPECT_THROW(BlendBitmaps(display, image, 50), ERasterError);
    EXPECT_THROW(RotateBitmap(display, image, -1, -1, Pi / 4), ERasterError);
  }
}

}  // namespace
}  // namespace vemlo

/*
 * Checks StretchCopy pixel by pixel, first on small cases worked out by hand and then against
 * ReferenceCopy, a slow model of the same rule. The random cases draw rectangles that may be
 * mirrored, empty or partly off the bitmaps, run both versions from the same starting picture and
 * compare the results. Where a bitmap is copied onto itself, the expected picture has to be
 * computed before the real copy, which overwrites its own source. Pictures tagged 1 are
 * destinations and those tagged 2 are sources, so a stray pixel reveals where it came from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "raster/Bitmap.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::Coded;
using test::CoordinatePicture;

// The slow, obvious definition: every destination pixel of the bitmap, inside
// the clip, that lies in the destination span takes the source pixel under
// its centre, read from a copy of the source taken before the copy started.
TBitmap ReferenceCopy(const TBitmap& destBefore, const TRect& dest, const TBitmap& source,
                      const TRect& src, const TRegion* clip) {
  // Writing goes to this copy only, so reads from source stay unaffected even when the caller
  // passes one bitmap as both.
  TBitmap out = destBefore;
  const int dw = dest.Width(), dh = dest.Height(), sw = src.Width(), sh = src.Height();
  // Leaving here also keeps sourceOf from dividing by a zero destCount.
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return out;
  const auto logical = [](int coord, int start, int extent) {
    // Index of coord within a span starting at start with extent (negative:
    // covering start + extent + 1 to start, counted from start down).
    return extent > 0 ? coord - start : start - coord;
  };
  const auto sourceOf = [](int i, int destCount, int start, int extent) {
    // Since i + 0.5 is below destCount, k stays within 0 to |extent| - 1. With 3 source pixels
    // over 5, i = 1 gives 1.5 * 3 / 5 = 0.9, so k = 0, and i = 4 gives 2.7, so k = 2.
    const int k = int(std::floor((i + 0.5) * std::abs(extent) / destCount));
    return extent > 0 ? start + k : start - k;
  };
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      // Counting starts at the span's own edge even when that is off the bitmap: with dest.Left =
      // -2, column 0 has i = 2. Cutting off the invisible part must not shift the mapping.
      const int i = logical(x, dest.Left, dw), j = logical(y, dest.Top, dh);
      if (i < 0 || i >= std::abs(dw) || j < 0 || j >= std::abs(dh)) continue;
      if (clip && !clip->Contains(x, y)) continue;
      const int sx = sourceOf(i, std::abs(dw), src.Left, sw);
      const int sy = sourceOf(j, std::abs(dh), src.Top, sh);
      // A source position off the bitmap leaves the destination pixel as it was; it is not clamped
      // to the nearest edge. An unscaled copy from src.Left = -3 therefore leaves its first three
      // columns alone.
      if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) continue;
      out.At(x, y) = source.At(sx, sy);
    }
  return out;
}

TEST(StretchCopy, EachDestinationPixelTakesTheSourcePixelUnderItsCentre) {
  const TBitmap source = CoordinatePicture(4, 1, 2);
  TBitmap dest(8, 1);
  dest.Canvas().StretchCopy({0, 0, 8, 1}, source.Canvas(), {0, 0, 4, 1});  // doubled
  for (int x = 0; x < 8; ++x) EXPECT_EQ(dest.At(x, 0), Coded(x / 2, 0, 2)) << x;
  // The centres fall exactly on pixel boundaries, 0.5 * 2 = 1 and 1.5 * 2 = 3, and take the pixel
  // that begins there. Only columns 0 and 1 are rewritten.
  dest.Canvas().StretchCopy({0, 0, 2, 1}, source.Canvas(), {0, 0, 4, 1});  // halved
  EXPECT_EQ(dest.At(0, 0), Coded(1, 0, 2));
  EXPECT_EQ(dest.At(1, 0), Coded(3, 0, 2));
  dest.Canvas().StretchCopy({0, 0, 3, 1}, source.Canvas(), {0, 0, 4, 1});  // 4 onto 3
  EXPECT_EQ(dest.At(0, 0), Coded(0, 0, 2));  // centre 0.5 * 4/3 = 0.67
  EXPECT_EQ(dest.At(1, 0), Coded(2, 0, 2));  // 1.5 * 4/3 = 2
  EXPECT_EQ(dest.At(2, 0), Coded(3, 0, 2));  // 2.5 * 4/3 = 3.33
}

TEST(StretchCopy, NegativeWidthMirrorsTwoColumnsWider) {
  // A horizontal mirror of a 3-column destination (2, 0, 5, 1) passes a width
  // of -(3 + 2) at column 6: it covers columns 2 to 6, and source column 0
  // lands on column 6.
  const TBitmap source = CoordinatePicture(10, 1, 2);
  TBitmap dest = CoordinatePicture(10, 1, 1);
  // The right edge 6 - 5 = 1 is exclusive, so column 1 must stay untouched, as must column 7 on
  // the other side.
  dest.Canvas().StretchCopy({6, 0, 6 - 5, 1}, source.Canvas(), {4, 0, 7, 1});
  EXPECT_EQ(dest.At(1, 0), Coded(1, 0, 1));
  EXPECT_EQ(dest.At(7, 0), Coded(7, 0, 1));
  // Five destination columns over three source columns, read right to left.
  const int expected[] = {6, 6, 5, 4, 4};  // columns 2 .. 6
  // Column 3 is i = 6 - 3 = 3 from the start, and 3.5 * 3 / 5 = 2.1 picks source column 4 + 2 = 6.
  for (int x = 2; x <= 6; ++x) EXPECT_EQ(dest.At(x, 0), Coded(expected[x - 2], 0, 2)) << x;
}

TEST(StretchCopy, NegativeHeightMirrorsRows) {
  const TBitmap source = CoordinatePicture(1, 3, 2);
  TBitmap dest(1, 3);
  // Height -3 counted up from row 2 covers rows 2, 1 and 0; the bottom edge -1 is exclusive.
  dest.Canvas().StretchCopy({0, 2, 1, -1}, source.Canvas(), {0, 0, 1, 3});
  for (int y = 0; y < 3; ++y) EXPECT_EQ(dest.At(0, y), Coded(0, 2 - y, 2));
}

TEST(StretchCopy, EmptySourceOrDestinationDrawsNothing) {
  const TBitmap source = CoordinatePicture(4, 4, 2);
  const TBitmap before = CoordinatePicture(4, 4, 1);
  for (const auto& [dest, src] : {std::pair{TRect{0, 0, 0, 4}, TRect{0, 0, 4, 4}},
                                  std::pair{TRect{0, 0, 4, 0}, TRect{0, 0, 4, 4}},
                                  std::pair{TRect{0, 0, 4, 4}, TRect{2, 0, 2, 4}},
                                  std::pair{TRect{0, 0, 4, 4}, TRect{0, 3, 4, 3}}}) {
    TBitmap dest2 = before;
    dest2.Canvas().StretchCopy(dest, source.Canvas(), src);
    EXPECT_TRUE(test::SameBitmap(dest2, before));
  }
}

TEST(StretchCopy, OverlappingCopyOnOneCanvasReadsTheUnchangedSource) {
  struct TCase {
    TRect dest, src;
  };
  // No single scanning direction suits all of these. Shifting right by three from left to right
  // would overwrite column 3 before column 6 reads it, and the mirror exchanges columns 0 and 12,
  // so each needs the other's old value.
  const TCase cases[] = {
      {{3, 0, 13, 8}, {0, 0, 10, 8}},     // shift right
      {{0, 0, 10, 8}, {3, 0, 13, 8}},     // shift left
      {{0, 2, 13, 10}, {0, 0, 13, 8}},    // shift down
      {{1, -2, 14, 6}, {0, 0, 13, 8}},    // shift up and right
      {{0, 0, 13, 10}, {2, 2, 8, 6}},     // magnify onto itself
      {{12, 0, -1, 10}, {0, 0, 13, 10}},  // mirror onto itself
      {{2, 1, 9, 7}, {0, 0, 13, 10}},     // shrink onto itself
  };
  // Two separate parts, so copying them one after the other can spoil the source. In the shift
  // right, column 7 in rows 3 to 5 reads column 4, which the left part also writes.
  const TRegion clip = CreateRectRgn(0, 0, 5, 10) | CreateRectRgn(7, 3, 13, 6);
  for (const auto& c : cases)
    for (const TRegion* clipping : {static_cast<const TRegion*>(nullptr), &clip}) {
      TBitmap b = CoordinatePicture(13, 10, 1);
      const TBitmap expected = ReferenceCopy(b, c.dest, b, c.src, clipping);
      b.Canvas().SelectClipRgn(clipping);
      b.Canvas().StretchCopy(c.dest, b.Canvas(), c.src);
      EXPECT_TRUE(test::SameBitmap(b, expected))
          << "dest (" << c.dest.Left << ", " << c.dest.Top << ", " << c.dest.Right << ", "
          << c.dest.Bottom << ")" << (clipping ? " clipped" : "");
    }
}

TEST(StretchCopy, MatchesTheDefinitionOnRandomRectanglesAndClips) {
  std::mt19937 rng(7);
  const auto coord = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  const TBitmap source = CoordinatePicture(17, 11, 2);
  for (int iteration = 0; iteration < 2000; ++iteration) {
    // Edges are drawn independently, so a right edge below the left one gives a mirrored copy and
    // equal edges give an empty one.
    const TRect dest{coord(-8, 20), coord(-8, 16), coord(-8, 30), coord(-8, 24)};
    const TRect src{coord(-3, 18), coord(-3, 12), coord(-3, 20), coord(-3, 14)};
    // These draws are function arguments, whose evaluation order C++ leaves open, and
    // uniform_int_distribution varies between standard libraries. An iteration number therefore
    // names the same case only within one build setup.
    TRegion clip = CreateRectRgn(coord(-2, 15), coord(-2, 12), coord(0, 20), coord(0, 15)) |
                   CreateRoundRectRgn(coord(0, 10), coord(0, 6), coord(5, 20), coord(5, 15), 6, 6);
    // The clip is built in unclipped iterations too, so changing this condition leaves the random
    // numbers of later iterations as they are.
    const bool clipped = iteration % 2 == 1;
    const TBitmap before = CoordinatePicture(15, 12, 1);
    TBitmap actual = before;
    actual.Canvas().SelectClipRgn(clipped ? &clip : nullptr);
    actual.Canvas().StretchCopy(dest, source.Canvas(), src);
    const TBitmap expected = ReferenceCopy(before, dest, source, src, clipped ? &clip : nullptr);
    ASSERT_TRUE(test::SameBitmap(actual, expected)) << "iteration " << iteration;
  }
}

TEST(StretchCopy, CopiesOntoItselfMatchTheDefinitionOnRandomRectangles) {
  // Shifts, squeezes and stretches within one bitmap, in place or not.
  std::mt19937 rng(13);
  const auto coord = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  for (int iteration = 0; iteration < 3000; ++iteration) {
    const TRect dest{coord(-4, 12), coord(-4, 10), coord(-4, 22), coord(-4, 16)};
    const TRect src{coord(-2, 12), coord(-2, 10), coord(-2, 20), coord(-2, 14)};
    // The second rectangle's edges are independent, so it may be empty, apart from the first or
    // overlapping it.
    const TRegion clip = CreateRectRgn(coord(-2, 10), coord(-2, 8), coord(2, 20), coord(2, 14)) |
                         CreateRectRgn(coord(0, 18), coord(0, 12), coord(0, 18), coord(0, 12));
    const bool clipped = iteration % 3 == 0;
    TBitmap b = CoordinatePicture(18, 13, 1);
    const TBitmap expected = ReferenceCopy(b, dest, b, src, clipped ? &clip : nullptr);
    b.Canvas().SelectClipRgn(clipped ? &clip : nullptr);
    b.Canvas().StretchCopy(dest, b.Canvas(), src);
    ASSERT_TRUE(test::SameBitmap(b, expected)) << "iteration " << iteration;
  }
}

TEST(StretchCopy, WideCopiesMatchTheDefinition) {
  // Rows long enough for many blocks of columns: magnifications whose blocks
  // stay within eight source pixels, shrinks and mirrors that do not, and
  // blocks at the source row's end.
  std::mt19937 rng(29);
  const auto coord = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  const TBitmap source = CoordinatePicture(71, 5, 2);
  for (int iteration = 0; iteration < 1000; ++iteration) {
    const int left = coord(-20, 60), right = coord(-20, 260);
    const TRect dest{left, coord(-2, 3), right, coord(2, 9)};
    // The right edge can reach 75 while the source has 71 columns, so some rows run past its end
    // and must leave the matching destination pixels unchanged.
    const TRect src{coord(-4, 60), coord(0, 2), coord(-4, 75), coord(2, 6)};
    const TBitmap before = CoordinatePicture(240, 8, 1);
    TBitmap actual = before;
    actual.Canvas().StretchCopy(dest, source.Canvas(), src);
    const TBitmap expected = ReferenceCopy(before, dest, source, src, nullptr);
    ASSERT_TRUE(test::SameBitmap(actual, expected)) << "iteration " << iteration;
  }
  // Onto itself, forward, within one row.
  for (int iteration = 0; iteration < 500; ++iteration) {
    const TRect dest{coord(0, 40), 0, coord(60, 240), 4};
    // The source starts at or right of the destination, yet a magnified copy can overtake it. With
    // dest 0 to 200 and src 20 to 120, column 50 reads 20 + 25 = 45, which a left-to-right pass
    // has already written.
    const TRect src{coord(dest.Left, 100), 0, coord(120, 240), 4};
    TBitmap b = CoordinatePicture(240, 4, 1);
    const TBitmap expected = ReferenceCopy(b, dest, b, src, nullptr);
    b.Canvas().StretchCopy(dest, b.Canvas(), src);
    ASSERT_TRUE(test::SameBitmap(b, expected)) << "iteration " << iteration;
  }
}

TEST(StretchCopy, DrawBitmapAndDrawStretched) {
  const TBitmap source = CoordinatePicture(3, 2, 2);
  TBitmap dest = CoordinatePicture(5, 4, 1);
  // Of the six source pixels only two land on the 5 x 4 bitmap, in columns 3 and 4 of row 3.
  dest.Canvas().DrawBitmap(3, 3, source);  // mostly outside
  EXPECT_EQ(dest.At(3, 3), Coded(0, 0, 2));
  EXPECT_EQ(dest.At(4, 3), Coded(1, 0, 2));
  EXPECT_EQ(dest.At(2, 3), Coded(2, 3, 1));
  // Doubled in both directions, with column 5 off the bitmap. Pixel (4, 3) reads column 4.5 * 3 /
  // 6 = 2.25 and row 3.5 * 2 / 4 = 1.75, which is source pixel (2, 1).
  dest.Canvas().DrawStretched({0, 0, 6, 4}, source);
  EXPECT_EQ(dest.At(4, 3), Coded(2, 1, 2));
}

}  // namespace
}  // namespace vemlo

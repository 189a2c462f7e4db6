/*
 * Compares MergeThroughRegion with a per-pixel choice, then follows copies that a canvas puts off
 * while a THoldingBack is alive. The merge cases build their expected picture with Expected and
 * cover random regions, a destination that is also an input, and mismatched sizes. The holding
 * cases share THoldingBackRun, whose Release callback paints the held region and counts its calls.
 * They open a scope, draw through the canvas inside it, and check the picture, the held region and
 * the count afterwards.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/Canvas.h"
#include "raster/RegionMerge.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

using test::CoordinatePicture;

// Inside where the region holds the pixel, Outside elsewhere, pixel by pixel.
TBitmap Expected(const TBitmap& outside, const TBitmap& inside, const TRegion& region) {
  TBitmap b(outside.Width(), outside.Height());
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      b.At(x, y) = region.Contains(x, y) ? inside.At(x, y) : outside.At(x, y);
  return b;
}

// Random combs and scattered squares, some reaching beyond the bitmap; the
// widths reach the eight-at-a-time path and its leftover pixels.
TEST(MergeThroughRegion, ChoosesEachPixelByTheRegion) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    const int w = 1 + int(rng() % 70), h = 1 + int(rng() % 40);
    std::vector<TRect> rects(rng() % 12);
    for (TRect& r : rects) {
      // Corners start up to 10 pixels before the bitmap and up to 9 past its far edge, so some
      // rectangles miss it entirely. With w = 1, x runs from -10 to 10.
      const int x = int(rng() % (w + 20)) - 10, y = int(rng() % (h + 20)) - 10;
      r = {x, y, x + 1 + int(rng() % 30), y + 1 + int(rng() % 15)};
    }
    const TRegion region = TRegion::FromRects(rects);
    const TBitmap outside = CoordinatePicture(w, h, 1), inside = CoordinatePicture(w, h, 2);
    // A pixel the merge fails to write keeps this marker and shows up in the comparison.
    TBitmap merged = test::FilledPicture(w, h, 0xDEADBEEF);
    MergeThroughRegion(merged, outside, inside, region);
    ASSERT_TRUE(test::SameBitmap(merged, Expected(outside, inside, region)))
        << w << " x " << h << ", round " << round;
  }
}

TEST(MergeThroughRegion, MayWriteIntoEitherPicture) {
  const TRegion region = TRegion::FromRects(std::vector<TRect>{{1, 1, 5, 3}, {7, 2, 19, 9}});
  const TBitmap outside = CoordinatePicture(21, 11, 1), inside = CoordinatePicture(21, 11, 2);
  // Computed before the merges, from pictures that neither merge writes to.
  const TBitmap expected = Expected(outside, inside, region);
  TBitmap intoOutside = outside, intoInside = inside;
  MergeThroughRegion(intoOutside, intoOutside, inside, region);
  MergeThroughRegion(intoInside, outside, intoInside, region);
  EXPECT_TRUE(test::SameBitmap(intoOutside, expected));
  EXPECT_TRUE(test::SameBitmap(intoInside, expected));
}

TEST(MergeThroughRegion, RefusesPicturesOfOtherSizes) {
  TBitmap dest(8, 8);
  // Only the height differs, by one row, and the region fits inside all three pictures, so the
  // size mismatch is the sole reason to throw.
  const TBitmap same(8, 8), other(8, 9);
  const TRegion region(TRect{0, 0, 4, 4});
  EXPECT_THROW(MergeThroughRegion(dest, other, same, region), ERasterError);
  EXPECT_THROW(MergeThroughRegion(dest, same, other, region), ERasterError);
}

// The callback captures this and held.Source points at a member, so a run must stay where it was
// constructed; a copy would still refer to the first object.
struct THoldingBackRun {
  TBitmap canvasPicture = test::FilledPicture(12, 8, 0x11111111);
  TBitmap source = CoordinatePicture(12, 8, 2);
  TBitmap other = CoordinatePicture(12, 8, 3);
  THeldBackCopies held;
  int releases = 0;
  // Starts true so that a release that never happens fails the unclipped check too.
  bool clipWhileReleasing = true;

  THoldingBackRun() {
    held.Source = &source;
    held.Release = [this](TCanvas& c) {
      ++releases;
      // Read before the next line selects a clip, which would otherwise be the one seen here.
      clipWhileReleasing = c.ClipRegion().has_value();
      TClipSelection clip(c, held.Region);
      c.DrawBitmap(0, 0, source);
    };
  }
};

TEST(HoldingBackCopies, CopiesInPlaceOnlyGrowTheRegion) {
  THoldingBackRun run;
  TCanvas& canvas = run.canvasPicture.Canvas();
  const TBitmap before = run.canvasPicture;
  TRegion coverage;
  {
    TCoverageRecording recording(canvas, coverage);
    THoldingBack holding(canvas, run.held);
    // Source and destination rectangles are equal, which is what makes the copy one in place.
    canvas.StretchCopy({1, 1, 4, 3}, run.source.Canvas(), {1, 1, 4, 3});
    const TRegion comb = TRegion::FromRects(std::vector<TRect>{{6, 0, 7, 8}, {9, 0, 10, 8}});
    TClipSelection clip(canvas, comb);
    // The whole bitmap is drawn, but under the comb clip only columns 6 and 9 may join the held
    // region.
    canvas.DrawBitmap(0, 0, run.source);
  }
  EXPECT_TRUE(test::SameBitmap(run.canvasPicture, before));
  const TRegion expected =
      TRegion::FromRects(std::vector<TRect>{{1, 1, 4, 3}, {6, 0, 7, 8}, {9, 0, 10, 8}});
  EXPECT_TRUE(run.held.Region == expected);
  EXPECT_TRUE(coverage == expected);
  EXPECT_FALSE(run.held.Released);
  EXPECT_EQ(run.releases, 0);
}

// Any other drawing releases what was held back first, once, unclipped, and
// then draws under its own clip region; later copies in place are drawn.
TEST(HoldingBackCopies, AnyOtherDrawingReleasesThemFirst) {
  const struct {
    const char* name;
    void (*draw)(TCanvas&, const TBitmap& source, const TBitmap& other);
  } drawings[] = {
      {"a fill",
       [](TCanvas& c, const TBitmap&, const TBitmap&) {
         c.FillRect({0, 0, 12, 8});
       }},
      {"another bitmap",
       [](TCanvas& c, const TBitmap&, const TBitmap& other) { c.DrawBitmap(0, 0, other); }},
      {"the source elsewhere",
       [](TCanvas& c, const TBitmap& source, const TBitmap&) {
         // Same size but one column to the right, so pixels would change position.
         c.StretchCopy({1, 0, 13, 8}, source.Canvas(), {0, 0, 12, 8});
       }},
      {"the source stretched",
       [](TCanvas& c, const TBitmap& source, const TBitmap&) {
         // Both rectangles start at the origin, but 6 x 4 pixels spread over 12 x 8.
         c.StretchCopy({0, 0, 12, 8}, source.Canvas(), {0, 0, 6, 4});
       }},
      {"pixels written directly",
       [](TCanvas& c, const TBitmap&, const TBitmap&) {
         // The lambda writes no pixels itself; announcing them has to be enough to trigger the
         // release.
         c.NoteDrawn({0, 0, 12, 8});
       }},
  };
  for (const auto& drawing : drawings) {
    THoldingBackRun run;
    TCanvas& canvas = run.canvasPicture.Canvas();
    const TRegion otherClip(TRect{0, 4, 12, 8});
    {
      THoldingBack holding(canvas, run.held);
      // Held before otherClip is selected, so the region covers the full picture. Row 1, checked
      // below, lies outside otherClip and can only get its source pixels from an unclipped
      // release.
      canvas.StretchCopy({0, 0, 12, 8}, run.source.Canvas(), {0, 0, 12, 8});
      TClipSelection clip(canvas, otherClip);
      drawing.draw(canvas, run.source, run.other);
      EXPECT_TRUE(canvas.ClipRegion() == otherClip) << drawing.name;
    }
    EXPECT_EQ(run.releases, 1) << drawing.name;
    EXPECT_FALSE(run.clipWhileReleasing) << drawing.name;
    EXPECT_TRUE(run.held.Released) << drawing.name;
    // The released copy shows where the other drawing left it.
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(run.canvasPicture.At(x, 1), run.source.At(x, 1)) << drawing.name << ", " << x;
  }
}

TEST(HoldingBackCopies, EndsWithItsScopeWithoutReleasing) {
  THoldingBackRun run;
  TCanvas& canvas = run.canvasPicture.Canvas();
  {
    THoldingBack holding(canvas, run.held);
    canvas.DrawBitmap(0, 0, run.source);
  }
  // The same call as inside the scope, now drawn at once. It alone fills the picture, since the
  // count shows that the first copy was never released.
  canvas.DrawBitmap(0, 0, run.source);
  EXPECT_EQ(run.releases, 0);
  EXPECT_TRUE(test::SameBitmap(run.canvasPicture, run.source));
}

}  // namespace
}  // namespace vemlo

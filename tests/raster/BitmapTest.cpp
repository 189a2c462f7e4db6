/*
 * Checks a bitmap's pixel storage and the canvas that draws into it. Most tests build a small
 * picture, draw or copy, and read single pixels back; pictures whose pixels encode their own
 * position reveal a misplaced row or column. Brush colour and clip region are state of the canvas
 * that lasts from call to call, so they are set before the fill they should affect. The resizing
 * tests also watch how much memory stays allocated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "raster/Bitmap.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

TEST(Bitmap, RowPixelsAddressesRowsFromTheTopAndRefusesOthers) {
  TBitmap b = test::CoordinatePicture(3, 2, 1);
  EXPECT_EQ(b.RowPixels(0)[2], test::Coded(2, 0, 1));
  EXPECT_EQ(b.RowPixels(1)[0], test::Coded(0, 1, 1));
  // With two rows, 2 is the first index past the end.
  for (int y : {-1, 2, 1000}) {
    try {
      b.RowPixels(y);
      ADD_FAILURE() << "row " << y << " was accepted";
    } catch (const ERasterError& e) {
      EXPECT_STREQ(e.what(), "Scan line index out of range");
    }
  }
}

TEST(Bitmap, AnySizeIncludingEmpty) {
  TBitmap b(0, 0);
  EXPECT_TRUE(b.Empty());
  EXPECT_THROW(b.RowPixels(0), ERasterError);
  b.SetSize(0, 5);  // no columns, five rows
  EXPECT_EQ(b.Height(), 5);
  EXPECT_NO_THROW(b.RowPixels(4));
  b.Canvas().FillRect({0, 0, 10, 10});  // nothing to fill, nothing fails
  EXPECT_THROW(b.SetSize(-1, 1), ERasterError);
  // That is 2^60 pixels, a product that would wrap in 32 bits, so the size has to be checked
  // before it is multiplied as int.
  EXPECT_THROW(b.SetSize(1 << 30, 1 << 30), ERasterError);
  EXPECT_EQ(b.Height(), 5);  // a refused size leaves the bitmap as it was
}

TEST(Bitmap, CopiesOwnTheirPixelsAndCanvas) {
  TBitmap a = test::CoordinatePicture(4, 4, 1);
  TBitmap b = a;
  // No brush is chosen here; the last check shows that a new canvas fills with white.
  b.Canvas().FillRect({0, 0, 4, 4});
  EXPECT_EQ(a.At(0, 0), test::Coded(0, 0, 1));
  // After a copy or a move the canvas must refer to its new owner, or drawing would land in the
  // other bitmap.
  EXPECT_EQ(&b.Canvas().Bitmap(), &b);
  TBitmap c = std::move(b);
  EXPECT_EQ(&c.Canvas().Bitmap(), &c);
  EXPECT_EQ(c.At(3, 3), ColorToPixel(clWhite));
}

TEST(Bitmap, GivesMemoryBackWhenItShrinksToLessThanHalf) {
  const auto bytes = [](int w, int h) { return size_t(w) * size_t(h) * sizeof(TPixel); };
  struct TCase {
    const char* What;
    int FromWidth, FromHeight, ToWidth, ToHeight;
    bool Released;  // the memory now holds just the new size
  };
  // The measure is the pixel count: 1000 x 499 is 499,000 of 1,000,000 and releases, 1000 x 501
  // keeps the old block. Exactly half is not pinned down here.
  const TCase cases[] = {
      {"a large photo, then a small picture", 3000, 2000, 774, 600, true},
      {"to nothing at all", 800, 600, 0, 0, true},
      {"to just under half", 1000, 1000, 1000, 499, true},
      {"to just over half", 1000, 1000, 1000, 501, false},
      {"a little smaller", 1000, 1000, 900, 900, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TBitmap b(c.FromWidth, c.FromHeight);
    b.Canvas().SetBrushColor(clWhite);
    // White everywhere first, so that old pixels left in a reused block would show up in the count
    // of black ones.
    b.Canvas().FillRect(b.BoundsRect());
    b.SetSize(c.ToWidth, c.ToHeight);
    EXPECT_EQ(b.AllocatedBytes(),
              c.Released ? bytes(c.ToWidth, c.ToHeight) : bytes(c.FromWidth, c.FromHeight));
    // Kept or fresh, the memory holds a black picture of the new size.
    EXPECT_EQ(b.Width(), c.ToWidth);
    EXPECT_EQ(std::count(b.Pixels(), b.Pixels() + size_t(c.ToWidth) * size_t(c.ToHeight), 0u),
              c.ToWidth * c.ToHeight);
  }
}

TEST(Bitmap, CopyingASmallPictureIntoALargeBitmapGivesTheMemoryBack) {
  TBitmap large(3000, 2000);
  const TBitmap small = test::CoordinatePicture(4, 3, 1);
  large = small;
  EXPECT_EQ(large.AllocatedBytes(), 4 * 3 * sizeof(TPixel));
  EXPECT_EQ(large.At(3, 2), test::Coded(3, 2, 1));
  TBitmap grown = small;
  grown = TBitmap(3000, 2000);  // a move hands the memory over as it is
  EXPECT_EQ(grown.AllocatedBytes(), size_t(3000) * 2000 * sizeof(TPixel));
}

TEST(Canvas, LockIsRecursiveAndExcludesOtherThreads) {
  TBitmap b(1, 1);
  TCanvasLock outer(b.Canvas());
  {
    TCanvasLock inner(b.Canvas());  // the same thread again
  }
  bool otherGotIt = true;
  // TryLock rather than a blocking lock, since outer is held to the end of the test and join would
  // wait forever. Joining first also makes it safe to read the flag.
  std::thread([&] { otherGotIt = b.Canvas().TryLock(); }).join();
  EXPECT_FALSE(otherGotIt);
}

TEST(Canvas, FillRectUsesTheBrushInsideBitmapAndClip) {
  TBitmap b = test::FilledPicture(6, 4, 0);
  // Red sits in the low byte of this colour value, unlike in a pixel, so the check below goes
  // through PixelFromRGB.
  b.Canvas().SetBrushColor(0x0000FF);  // red as the framework writes colours
  TRegion clip = CreateRectRgn(0, 0, 3, 4);
  b.Canvas().SelectClipRgn(&clip);
  // Bottom is exclusive, so this covers row 1 only; the clip then cuts it to columns 0 to 2.
  b.Canvas().FillRect({-10, 1, 100, 2});
  b.Canvas().SelectClipRgn(nullptr);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(b.At(x, 0), 0u);
    EXPECT_EQ(b.At(x, 1), x < 3 ? PixelFromRGB(255, 0, 0) : 0u) << x;
  }
}

TEST(Canvas, SelectingAClipRegionTakesACopy) {
  TBitmap b = test::FilledPicture(4, 1, 0);
  TRegion clip = CreateRectRgn(0, 0, 1, 1);
  b.Canvas().SelectClipRgn(&clip);
  clip = CreateRectRgn(0, 0, 4, 1);  // changing the caller's region changes nothing
  b.Canvas().SetBrushColor(clWhite);
  b.Canvas().FillRect({0, 0, 4, 1});
  EXPECT_EQ(b.At(0, 0), ColorToPixel(clWhite));
  EXPECT_EQ(b.At(1, 0), 0u);
}

TEST(Canvas, AClipSelectionEndsWithItsScopeAlsoOnAnError) {
  TBitmap b = test::FilledPicture(4, 1, 0);
  const TRegion clip = CreateRectRgn(1, 0, 2, 1);
  try {
    TClipSelection selection(b.Canvas(), clip);
    ASSERT_TRUE(b.Canvas().ClipRegion().has_value());
    b.Canvas().SetBrushColor(clWhite);
    b.Canvas().FillRect({0, 0, 4, 1});
    // Unwinding destroys the selection before the handler runs, so the clip is already gone when
    // it is checked below.
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(b.Canvas().ClipRegion().has_value());
  for (int x = 0; x < 4; ++x) EXPECT_EQ(b.At(x, 0), x == 1 ? ColorToPixel(clWhite) : 0u) << x;
}

}  // namespace
}  // namespace vemlo

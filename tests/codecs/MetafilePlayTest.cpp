/*
 * Plays metafiles into a bitmap and checks the pixels that come out. Most tests build a file of a
 * few records, let Play parse it and draw it over white, and compare the result with a formula for
 * where the colour must be, through Painted or a loop of their own. The comparison is exact, so a
 * blended edge pixel fails as surely as a misplaced one. Only the last test, on files from another
 * program, allows a tolerance, since its reference images are smoothed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "codecs/CodecError.h"
#include "codecs/PngDecoder.h"
#include "codecs/metafile/Metafile.h"
#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/MetafileBuilder.h"

namespace vemlo::test {
namespace {

// Pixels keep red in the high byte while COLORREFs keep it in the low one, so RedRef has the same
// number as Blue. Records take the Ref constants and pixel checks the others.
constexpr TPixel White = 0xFFFFFF, Red = 0xFF0000, Blue = 0x0000FF, Black = 0;
constexpr uint32_t RedRef = 0x0000FF, BlueRef = 0xFF0000;  // COLORREFs

// The picture played at its own size over white.
TBitmap Play(const std::vector<uint8_t>& file) {
  const TMetafile mf = ParseMetafile(file);
  TBitmap target(mf.Width, mf.Height);
  // The white is laid down first because playing paints only what the records draw, and the checks
  // expect white everywhere else.
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) target.At(x, y) = White;
  PlayMetafile(mf, target, target.BoundsRect());
  return target;
}

// Every pixel is inside's colour where inside(x, y) holds and white elsewhere.
testing::AssertionResult Painted(const TBitmap& b, TPixel colour,
                                 std::function<bool(int, int)> inside) {
  // Stops at the first wrong pixel, going row by row from the top, and names its position and both
  // colours.
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TPixel expected = inside(x, y) ? colour : White;
      if (b.At(x, y) != expected)
        return testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << PixelText(b.At(x, y)) << ", expected "
               << PixelText(expected);
    }
  return testing::AssertionSuccess();
}

// The right and bottom edges are outside, as in the rectangles the records draw, so the same four
// numbers serve for a record and its check.
bool InBox(int x, int y, int l, int t, int r, int b) {
  return x >= l && x < r && y >= t && y < b;
}

// A red brush selected, and no pen.
TEmfBuilder RedBrushEmf(int w = 96, int h = 48) {
  // The brush takes object 1, so tests that add objects use other numbers. The null pen is needed
  // because a device context starts with a black one, which would outline every shape. The builder
  // is returned unfinished for the test to add its own records.
  TEmfBuilder emf(w, h);
  emf.Record(emr::CreateBrushIndirect, {1, 0, RedRef, 0}).Record(emr::SelectObject, {1});
  emf.Record(emr::SelectObject, {emr::NullPen});
  return emf;
}

TEST(MetafilePlay, FilledRectangleCoversItsBoxWithoutRightAndBottomEdges) {
  EXPECT_TRUE(Painted(Play(RedBrushEmf().Record(emr::Rectangle, {10, 5, 30, 20}).Finish()), Red,
                      [](int x, int y) { return InBox(x, y, 10, 5, 30, 20); }));
}

// The pen is object 2, solid and one pixel wide. The outline is the 20 x 15 box less the 18 x 13
// box inside it, 300 - 234 = 66 pixels.
TEST(MetafilePlay, RectangleOutlineIsOnItsOuterPixels) {
  TEmfBuilder emf(96, 48);
  emf.Record(emr::SelectObject, {emr::NullBrush}).Record(emr::CreatePen, {2, 0, 1, 0, BlueRef});
  emf.Record(emr::SelectObject, {2}).Record(emr::Rectangle, {10, 5, 30, 20});
  EXPECT_TRUE(Painted(Play(emf.Finish()), Blue, [](int x, int y) {
    return InBox(x, y, 10, 5, 30, 20) && !InBox(x, y, 11, 6, 29, 19);
  }));
}

// The box has its centre at (48, 24) and half axes of 40 and 20, so the points tested near the
// ends of the axes lie one pixel inside it.
TEST(MetafilePlay, EllipseFillsItsMiddleAndNotTheBoxCorners) {
  const TBitmap b = Play(RedBrushEmf().Record(emr::Ellipse, {8, 4, 88, 44}).Finish());
  EXPECT_EQ(b.At(48, 24), Red);
  EXPECT_EQ(b.At(9, 24), Red);  // near the ends of the axes
  EXPECT_EQ(b.At(48, 5), Red);
  EXPECT_EQ(b.At(10, 6), White);  // box corners
  EXPECT_EQ(b.At(86, 42), White);
  EXPECT_EQ(b.At(7, 24), White);  // outside the box
  EXPECT_EQ(b.At(88, 24), White);
  // The condition reads the bitmap itself, so it does not fix the curve. It fails on red outside
  // the box and on any colour other than red and white.
  EXPECT_TRUE(Painted(
      b, Red, [&](int x, int y) { return b.At(x, y) == Red && InBox(x, y, 8, 4, 88, 44); }));
}

// Two squares drawn the same way round: the inner one is a hole only by the
// alternate rule.
TEST(MetafilePlay, PolyPolygonFillModes) {
  const auto body =
      Polygon16Body({{10, 10, 40, 10, 40, 40, 10, 40}, {20, 20, 30, 20, 30, 30, 20, 30}});
  // Mode 1 is alternate and 2 is winding. A point in the inner square is enclosed twice: an even
  // count leaves a hole by the first rule, while two turns the same way are not zero and fill it
  // by the second.
  for (uint32_t mode : {1u, 2u}) {
    SCOPED_TRACE(mode);
    const TBitmap b = Play(RedBrushEmf()
                               .Record(emr::SetPolyFillMode, {mode})
                               .Record(emr::PolyPolygon16, body)
                               .Finish());
    EXPECT_TRUE(Painted(b, Red, [&](int x, int y) {
      return InBox(x, y, 10, 10, 40, 40) && (mode == 2 || !InBox(x, y, 20, 20, 30, 30));
    }));
  }
}

// The brush and pen are selected before SaveDC, so they are still in force after the restore. The
// last rectangle lies wholly outside the 40 x 30 clip and shows only if RestoreDC, with -1 for the
// latest saved state, brings back the unclipped one.
TEST(MetafilePlay, ClipRectanglesIntersectAndExclude) {
  TEmfBuilder emf = RedBrushEmf();
  emf.Record(emr::SaveDC, {}).Record(emr::IntersectClipRect, {0, 0, 40, 30});
  emf.Record(emr::ExcludeClipRect, {10, 10, 20, 20}).Record(emr::Rectangle, {0, 0, 96, 48});
  emf.Record(emr::RestoreDC, {uint32_t(-1)});
  emf.Record(emr::Rectangle, {60, 0, 70, 10});  // after the restore: not clipped
  EXPECT_TRUE(Painted(Play(emf.Finish()), Red, [](int x, int y) {
    return (InBox(x, y, 0, 0, 40, 30) && !InBox(x, y, 10, 10, 20, 20)) ||
           InBox(x, y, 60, 0, 70, 10);
  }));
}

// Between BeginPath and EndPath the rectangle goes into the path and is not painted; if it were,
// red would show above and left of (10, 10). Mode 5 is RGN_COPY, which makes the path the whole
// clip. What remains is the overlap of the two rectangles, 10 to 20 each way.
TEST(MetafilePlay, ClipPathLimitsDrawing) {
  TEmfBuilder emf = RedBrushEmf();
  emf.Record(emr::BeginPath, {}).Record(emr::Rectangle, {0, 0, 20, 20}).Record(emr::EndPath, {});
  emf.Record(emr::SelectClipPath, {5}).Record(emr::Rectangle, {10, 10, 96, 48});
  EXPECT_TRUE(
      Painted(Play(emf.Finish()), Red, [](int x, int y) { return InBox(x, y, 10, 10, 20, 20); }));
}

TEST(MetafilePlay, FillPathFillsThePath) {
  TEmfBuilder emf = RedBrushEmf();
  emf.Record(emr::BeginPath, {})
      .Record(emr::PolyPolygon16, Polygon16Body({{4, 4, 24, 4, 24, 14, 4, 14}}));
  // FillPath carries only a bounding box, left at zeros here, and the shape comes from the path
  // recorded before it.
  emf.Record(emr::EndPath, {}).Record(emr::FillPath, {0, 0, 0, 0});
  EXPECT_TRUE(
      Painted(Play(emf.Finish()), Red, [](int x, int y) { return InBox(x, y, 4, 4, 24, 14); }));
}

// The window (1000 x 500 units from -1000, -500) onto the viewport (the whole
// 96 x 48 picture): one pixel is 1000/96 units.
TEST(MetafilePlay, AnisotropicMappingScalesWindowToViewport) {
  TEmfBuilder emf = RedBrushEmf();
  // Mode 8 is MM_ANISOTROPIC. It is set before the extents because GDI ignores them in MM_TEXT,
  // the mode a device context starts in.
  emf.Record(emr::SetMapMode, {8}).Record(emr::SetWindowOrgEx, {uint32_t(-1000), uint32_t(-500)});
  emf.Record(emr::SetWindowExtEx, {1000, 500}).Record(emr::SetViewportExtEx, {96, 48});
  // Left is (-500 + 1000) * 96 / 1000 = 48 and right, from 0, is 96. The top is the window's own,
  // so 0, and the bottom is (-250 + 500) * 48 / 500 = 24.
  emf.Record(emr::Rectangle, {uint32_t(-500), uint32_t(-500), 0, uint32_t(-250)});
  EXPECT_TRUE(
      Painted(Play(emf.Finish()), Red, [](int x, int y) { return InBox(x, y, 48, 0, 96, 24); }));
}

TEST(MetafilePlay, WorldTransformMovesShapes) {
  // Record takes 32-bit integers, so the matrix entries are passed as the bit patterns of floats;
  // converting their values instead would store 2 as the integer 2.
  auto f = [](float v) {
    uint32_t u;
    __builtin_memcpy(&u, &v, 4);
    return u;
  };
  TEmfBuilder emf = RedBrushEmf();
  // Scaling comes before the shift: x from 0 to 10 becomes 2x + 10, from 10 to 30, and y becomes y
  // + 3, from 3 to 13. Shifting first would put the left edge at 20.
  emf.Record(emr::SetWorldTransform, {f(2), f(0), f(0), f(1), f(10), f(3)})
      .Record(emr::Rectangle, {0, 0, 10, 10});
  EXPECT_TRUE(
      Painted(Play(emf.Finish()), Red, [](int x, int y) { return InBox(x, y, 10, 3, 30, 13); }));
}

// The picture scaled onto a destination twice its size, away from the origin.
TEST(MetafilePlay, DestinationScalesAndPlacesThePicture) {
  const TMetafile mf =
      ParseMetafile(RedBrushEmf().Record(emr::Rectangle, {10, 5, 30, 20}).Finish());
  TBitmap target(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) target.At(x, y) = White;
  // The destination is 192 x 96, so the left edge lands at 100 + 2 * 10 = 120 and the top at 50 +
  // 2 * 5 = 60. The rest of the 300 x 200 target must stay white.
  PlayMetafile(mf, target, {100, 50, 292, 146});
  EXPECT_TRUE(Painted(target, Red, [](int x, int y) { return InBox(x, y, 120, 60, 160, 90); }));
}

// Four different colours make a flip in either direction visible. Each source pixel covers 20 x 10
// pixels, so the colours change at x = 30 and y = 14, with hard edges. The blue and yellow row is
// stored first but belongs at the bottom.
TEST(MetafilePlay, StretchDIBitsStretchesBottomUpRowsTheRightWayUp) {
  const TDib dib = MakeDib24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFF00}});
  const TBitmap b = Play(TEmfBuilder(96, 48)
                             .Record(emr::StretchDIBits, StretchDIBitsBody(10, 4, 40, 20, dib))
                             .Finish());
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 96; ++x) {
      TPixel expected = White;
      if (InBox(x, y, 10, 4, 50, 24))
        expected = y < 14 ? (x < 30 ? 0xFF0000 : 0x00FF00) : (x < 30 ? 0x0000FF : 0xFFFF00);
      ASSERT_EQ(b.At(x, y), expected) << x << ", " << y;
    }
}

TEST(MetafilePlay, TextAppearsInItsColourAtItsPlace) {
  TEmfBuilder emf(192, 48);
  // A negative height asks for characters 24 units high and not for a line cell of that height.
  // The font is put in slot 3, the number then selected.
  emf.Record(emr::ExtCreateFontIndirectW, FontBody(3, -24, u"DejaVu Sans"))
      .Record(emr::SelectObject, {3});
  emf.Record(emr::SetTextColor, {RedRef}).Record(emr::SetBkMode, {1});
  emf.Record(emr::ExtTextOutW, TextBody(100, 10, u"HIH"));
  const TBitmap b = Play(emf.Finish());
  // Checking colour and place alone would pass on an empty picture, so the pixels are counted as
  // well.
  int inside = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 192; ++x) {
      if (b.At(x, y) == White) continue;
      ASSERT_EQ(b.At(x, y), Red) << x << ", " << y;
      ASSERT_TRUE(InBox(x, y, 100, 10, 160, 10 + 24)) << x << ", " << y;
      ++inside;
    }
  EXPECT_GT(inside, 100);
}

TEST(MetafilePlay, TextAlignedRightAndToTheBaselineEndsAtItsReference) {
  TEmfBuilder emf(192, 48);
  emf.Record(emr::ExtCreateFontIndirectW, FontBody(3, -24, u"DejaVu Sans"))
      .Record(emr::SelectObject, {3});
  emf.Record(emr::SetTextColor, {RedRef}).Record(emr::SetBkMode, {1});
  // The value joins TA_RIGHT (2) and TA_BASELINE (24), so (100, 30) is the right end of the
  // baseline.
  emf.Record(emr::SetTextAlign, {2 | 24}).Record(emr::ExtTextOutW, TextBody(100, 30, u"HH"));
  const TBitmap b = Play(emf.Finish());
  // The starting values make the checks fail if nothing red is drawn: right would stay -1 and left
  // 192.
  int left = 192, right = -1, bottom = -1;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 192; ++x)
      if (b.At(x, y) == Red)
        left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y);
  EXPECT_LE(right, 100);
  // The six pixels of slack leave room for the blank margin on the right of the last letter.
  EXPECT_GE(right, 94);
  EXPECT_LT(left, 85);
  // The baseline is the edge at y = 30, so the lowest row of the letters is the one above it.
  EXPECT_EQ(bottom, 29);  // "H" sits on the baseline
}

// An EMF+ comment with nonsense after its signature is passed over: the EMF
// records after it draw.
TEST(MetafilePlay, EmfPlusCommentsArePassedOver) {
  std::vector<uint8_t> comment;
  // The comment's data size counts the signature and the three words after it: 4 + 12 = 16 bytes.
  PutU32(comment, 16);
  PutU32(comment, 0x2B464D45);  // "EMF+"
  for (int i = 0; i < 3; ++i) PutU32(comment, 0xDEADBEEF);
  EXPECT_TRUE(Painted(Play(RedBrushEmf()
                               .Record(emr::Comment, comment)
                               .Record(emr::Rectangle, {0, 0, 8, 8})
                               .Finish()),
                      Red, [](int x, int y) { return InBox(x, y, 0, 0, 8, 8); }));
}

TEST(MetafilePlay, PlaceableWmfMapsItsBoundsOntoThePicture) {
  // 1440 units to the inch: the 720 x 360 rectangle is half the picture.
  const auto file = TWmfBuilder(0, 0, 1440, 720, 1440)
                        .Record(0x02FC, {0, 0x00FF, 0x0000, 0})  // CREATEBRUSHINDIRECT solid red
                        .Record(0x012D, {0})                     // SELECTOBJECT
                        .Record(0x02FA, {5, 0, 0, 0, 0})         // CREATEPENINDIRECT null
                        .Record(0x012D, {1})
                        .Record(0x041B, {360, 1440, 0, 720})  // RECTANGLE bottom right top left
                        .Finish();
  // At 96 pixels to 1440 units, left 720 becomes 48 and right 1440 becomes 96; bottom 360 becomes
  // 24. The pen was the second object made, so it was selected as 1.
  EXPECT_TRUE(Painted(Play(file), Red, [](int x, int y) { return InBox(x, y, 48, 0, 96, 24); }));
}

// The window starts at (200, 100) and is 80 x 40, so the picture is 80 x 40 pixels. The ellipse,
// from (200, 100) to (240, 120), fills the box from (0, 0) to (40, 20), and the three points test
// its centre, the space to its right and the space below.
TEST(MetafilePlay, WmfWithoutPlaceableHeaderMapsItsWindow) {
  const auto file = TWmfBuilder()
                        .Record(0x020B, {100, 200})  // SETWINDOWORG y x
                        .Record(0x020C, {40, 80})    // SETWINDOWEXT y x
                        .Record(0x02FC, {0, 0x00FF, 0x0000, 0})
                        .Record(0x012D, {0})
                        .Record(0x02FA, {5, 0, 0, 0, 0})
                        .Record(0x012D, {1})
                        .Record(0x0418, {120, 240, 100, 200})  // ELLIPSE
                        .Finish();
  const TBitmap b = Play(file);
  ASSERT_EQ(b.Width(), 80);
  EXPECT_EQ(b.At(20, 10), Red);
  EXPECT_EQ(b.At(60, 10), White);
  EXPECT_EQ(b.At(20, 30), White);
}

// A horizontal hatch: lines of the brush colour eight rows apart; between
// them what was there (transparent mode) or the background colour (opaque).
TEST(MetafilePlay, HatchedBrushDrawsLinesEightRowsApart) {
  for (uint32_t bkMode : {1u, 2u}) {
    SCOPED_TRACE(bkMode);
    TEmfBuilder emf(96, 48);
    emf.Record(emr::SelectObject, {emr::NullPen}).Record(emr::SetBkMode, {bkMode});
    emf.Record(25, {BlueRef});  // SETBKCOLOR
    // The fields are slot 1, style 2 for a hatched brush, the line colour, and hatch 0 for
    // horizontal lines.
    emf.Record(emr::CreateBrushIndirect, {1, 2, RedRef, 0}).Record(emr::SelectObject, {1});
    const TBitmap b = Play(emf.Record(emr::Rectangle, {8, 8, 40, 40}).Finish());
    const TPixel between = bkMode == 1 ? White : Blue;
    int lines = 0, firstLine = -1;
    for (int y = 8; y < 40; ++y) {
      const TPixel row = b.At(8, y);
      ASSERT_TRUE(row == Red || row == between) << y;
      for (int x = 8; x < 40; ++x) ASSERT_EQ(b.At(x, y), row) << x << ", " << y;
      if (row != Red) continue;
      // The first line found sets the phase, so the test does not depend on where the pattern
      // starts. Any 32 rows hold four lines eight apart.
      if (firstLine < 0) firstLine = y;
      EXPECT_EQ((y - firstLine) % 8, 0) << y;
      ++lines;
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(b.At(40, 20), White);
  }
}

TEST(MetafilePlay, DibPatternBrushRepeatsItsBitmap) {
  const TDib dib = MakeDib24({{0xFF0000, 0x0000FF}, {0x0000FF, 0xFF0000}});
  std::vector<uint8_t> body;
  // The fields are slot, colour usage, then offset and size of the info header and of the pixels.
  // Offsets count from the start of the record: 8 bytes of type and size and 24 of these fields
  // make 32, and the pixels follow the 40-byte info at 72.
  for (uint32_t v : {1u, 0u, 32u, uint32_t(dib.Info.size()), 32u + uint32_t(dib.Info.size()),
                     uint32_t(dib.Bits.size())})
    PutU32(body, v);
  body.insert(body.end(), dib.Info.begin(), dib.Info.end());
  body.insert(body.end(), dib.Bits.begin(), dib.Bits.end());
  TEmfBuilder emf(96, 48);
  emf.Record(emr::SelectObject, {emr::NullPen}).Record(94, body).Record(emr::SelectObject, {1});
  const TBitmap b = Play(emf.Record(emr::Rectangle, {10, 10, 30, 30}).Finish());
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 30; ++x) {
      ASSERT_TRUE(b.At(x, y) == Red || b.At(x, y) == Blue) << x << ", " << y;
      // On a 2 x 2 chequerboard every pixel differs from its neighbours in the row and in the
      // column, wherever the pattern starts. The last column and row look back instead, to stay
      // inside the rectangle.
      ASSERT_NE(b.At(x, y), b.At(x + 1 < 30 ? x + 1 : x - 1, y)) << x << ", " << y;
      ASSERT_NE(b.At(x, y), b.At(x, y + 1 < 30 ? y + 1 : y - 1)) << x << ", " << y;
    }
  EXPECT_EQ(b.At(30, 20), White);
}

// Drawing through a clip region, as a canvas with a clip asks.
TEST(MetafilePlay, PlaysOnlyInsideTheGivenClip) {
  // The rectangle covers the whole picture, so what turns red is the shape of the clip itself.
  const TMetafile mf = ParseMetafile(RedBrushEmf().Record(emr::Rectangle, {0, 0, 96, 48}).Finish());
  TBitmap target(96, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 96; ++x) target.At(x, y) = White;
  // Two separate rectangles are used so that clipping to the region's bounding box would fail: it
  // would also paint the space between them.
  const TRegion clip = TRegion(TRect{0, 0, 10, 10}) | TRegion(TRect{50, 20, 60, 48});
  PlayMetafile(mf, target, target.BoundsRect(), &clip);
  EXPECT_TRUE(Painted(target, Red, [](int x, int y) {
    return InBox(x, y, 0, 0, 10, 10) || InBox(x, y, 50, 20, 60, 48);
  }));
}

// PATBLT: PATCOPY paints the brush; DSTINVERT turns white to black; the
// pattern-and-destination operation (PATPAINT's half, 0xA0: P & D) keeps
// only the brush's red where white was.
TEST(MetafilePlay, PatBltRasterOperations) {
  // Each operation code is split into two words with the low one first, so PATCOPY, 0x00F00021, is
  // written as 0x0021, 0x00F0. With 96 units per inch the coordinates are pixels, and the three
  // squares stand apart so that each acts on plain white. The last keeps 0xFF0000 & 0xFFFFFF,
  // which is red.
  const auto file = TWmfBuilder(0, 0, 96, 48, 96)
                        .Record(0x02FC, {0, 0x00FF, 0x0000, 0})  // red brush
                        .Record(0x012D, {0})
                        .Record(0x061D, {0x0021, 0x00F0, 10, 10, 0, 0})   // PATCOPY h w y x
                        .Record(0x061D, {0x0009, 0x0055, 10, 10, 0, 20})  // DSTINVERT
                        .Record(0x061D, {0x00C9, 0x00A0, 10, 10, 0, 40})  // P & D
                        .Finish();
  const TBitmap b = Play(file);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 96; ++x) {
      const TPixel expected = y >= 10             ? White
                              : x < 10            ? Red
                              : x >= 20 && x < 30 ? Black
                              : x >= 40 && x < 50 ? Red
                                                  : White;
      ASSERT_EQ(b.At(x, y), expected) << x << ", " << y;
    }
}

TEST(MetafilePlay, WmfTextAppearsInItsColourAtItsPlace) {
  std::vector<uint8_t> font;
  // WMF fonts have 16-bit numbers and a name in single bytes ended by a zero, unlike the 32-bit
  // numbers and 16-bit characters of FontBody.
  for (int v : {-20, 0, 0, 0, 400}) PutU16(font, uint16_t(v));
  for (int i = 0; i < 8; ++i) font.push_back(0);
  for (char c : std::string_view("DejaVu Sans")) font.push_back(uint8_t(c));
  font.push_back(0);
  std::vector<uint8_t> text;
  // The length is 3 without the padding byte. That byte keeps y and x on a word boundary, where
  // they follow the string.
  PutU16(text, 3);
  text.insert(text.end(), {'H', 'I', 0x80, 0});  // "HI€", then padding
  PutU16(text, 10);                              // y
  PutU16(text, 30);                              // x
  const auto file = TWmfBuilder(0, 0, 192, 48, 96)
                        .Record(0x02FB, font)  // CREATEFONTINDIRECT
                        .Record(0x012D, {0})
                        .Record(0x0209, {0x00FF, 0x0000})  // SETTEXTCOLOR red
                        .Record(0x0102, {1})               // SETBKMODE transparent
                        .Record(0x0521, text)              // TEXTOUT
                        .Finish();
  const TBitmap b = Play(file);
  int red = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 192; ++x) {
      if (b.At(x, y) == White) continue;
      ASSERT_EQ(b.At(x, y), Red) << x << ", " << y;
      ASSERT_TRUE(InBox(x, y, 30, 10, 80, 30)) << x << ", " << y;
      // Only pixels from x = 50 on are counted, so the first two letters alone cannot satisfy the
      // check below.
      red += x >= 50;  // the third character (0x80, the euro sign in Windows-1252)
    }
  EXPECT_GT(red, 20);
}

TEST(MetafilePlay, ExtSelectClipRgnSetsAndRemovesTheClip) {
  std::vector<uint8_t> region;
  // The size is a 32-byte header and two rectangles of 16 bytes each.
  PutU32(region, 64);                                                           // region data size
  PutU32(region, 5);                                                            // RGN_COPY
  for (uint32_t v : {32u, 1u, 2u, 32u, 0u, 0u, 40u, 40u}) PutU32(region, v);    // header, bounds
  for (uint32_t v : {0u, 0u, 10u, 10u, 30u, 30u, 40u, 40u}) PutU32(region, v);  // two rectangles
  std::vector<uint8_t> none;
  // RGN_COPY with no region data removes the clip. The rectangle drawn afterwards is outside both
  // parts of the first region, so it shows only if that happened.
  PutU32(none, 0);
  PutU32(none, 5);
  TEmfBuilder emf = RedBrushEmf();
  emf.Record(70 + 5, region).Record(emr::Rectangle, {0, 0, 96, 48});
  emf.Record(70 + 5, none).Record(emr::Rectangle, {60, 0, 70, 10});
  EXPECT_TRUE(Painted(Play(emf.Finish()), Red, [](int x, int y) {
    return InBox(x, y, 0, 0, 10, 10) || InBox(x, y, 30, 30, 40, 40) || InBox(x, y, 60, 0, 70, 10);
  }));
}

// Files LibreOffice Draw exported from lo-drawing.svg, against LibreOffice's
// own rendering of the same file (cut from its A4 page, where it is centred).
// Edges may differ by antialiasing (LibreOffice smooths edges, text and the
// stretched bitmap) and by a pixel of rounding and placement; the shapes,
// the text and the bitmap must match.
class MetafileRealFile : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(MetafileRealFile, LooksLikeTheWritersRendering) {
  const TBitmap actual = Play(DataFile(GetParam().first));
  const TBitmap expected = DecodePng(DataFile(GetParam().second));
  // The sizes must agree before the loops, which use the coordinates of one bitmap to read the
  // other.
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  int differing = 0;
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const TPixel a = actual.At(x, y), e = expected.At(x, y);
      // The difference is that of the worst channel, so a change in one colour component is not
      // averaged away by the other two.
      const int d =
          std::max({std::abs(PixelRed(a) - PixelRed(e)), std::abs(PixelGreen(a) - PixelGreen(e)),
                    std::abs(PixelBlue(a) - PixelBlue(e))});
      differing += d > 64;
    }
  // For the 372 x 272 EMF the limit is 3035 pixels. A small shape could go missing within it, so
  // the checks that follow ask for exact colours at chosen points.
  EXPECT_LT(differing, actual.Width() * actual.Height() * 3 / 100) << differing << " pixels differ";
  // Middles of the red rectangle, the blue ellipse, the bitmap's two colours.
  EXPECT_EQ(actual.At(80, 50), Red);
  EXPECT_EQ(actual.At(280, 60), Blue);
  EXPECT_EQ(actual.At(250, 180), Blue);
  EXPECT_EQ(actual.At(300, 240), 0xFFFF00u);
  int green = 0;  // "Hello"
  for (int y = 160; y < 220; ++y)
    for (int x = 10; x < 130; ++x) green += actual.At(x, y) == 0x008000;
  EXPECT_GT(green, 300);
}

INSTANTIATE_TEST_SUITE_P(Metafile, MetafileRealFile,
                         testing::Values(std::pair{"lo-drawing.emf", "lo-drawing-emf.png"},
                                         std::pair{"lo-drawing.wmf", "lo-drawing-wmf.png"}),
                         [](const auto& info) {
                           // Names come from the position in the list: everything after the first
                           // pair is Wmf. gtest needs them unique, so a third pair needs a name of
                           // its own here.
                           return std::string(info.index == 0 ? "Emf" : "Wmf");
                         });

}  // namespace
}  // namespace vemlo::test

#include "effects/Diagonal.h"

#include <algorithm>
#include <span>
#include <vector>

#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"
#include "raster/PixelRun.h"

// Each style reveals the new picture through triangles built from the
// frame's extents: styles 110 to 116 join one to four of them into a clip
// region; style 117's grid of hundreds is copied run by run.

namespace vemlo {
namespace {

// The triangles of the shred grid, as runs of pixels kept to bounds: at
// every grid point (j * cellWidth, i * cellHeight), i and j from 0 to n, the
// triangle whose right angle lies x left of and y above the point, with legs
// 2x to the right and 2y down.
//
// Every triangle is the one at the origin shifted by whole pixels, and scan
// conversion only looks at where pixel centres lie, so each covers exactly the
// origin triangle's pixels shifted alike. Every row of the origin triangle
// starts at its vertical leg, x = -x, so on a picture row each triangle's run
// starts x left of its grid column, and the union there is one run repeated
// every cell; runs a cell or more long join into one. The runs come band by
// band, top to bottom, disjoint.
template <class FRun>
void ForEachShredGridRun(int n, int cellWidth, int cellHeight, int x, int y, const TRect& bounds,
                         FRun&& run) {
  const TRegion origin = CreateTriangleRegion(-x, -y, x, -y, -x, y);
  if (origin.IsEmpty()) return;
  // Where each row of the origin triangle ends, for rows -y to y - 1; an
  // empty row ends at its start.
  std::vector<int> rowEnd(size_t(2 * y), -x);
  origin.ForEachRect([&](const TRect& r) {
    for (int row = r.Top; row < r.Bottom; ++row) rowEnd[size_t(row + y)] = r.Right;
  });
  // The run on picture row `row` is as long as the widest triangle row on it.
  // The triangles narrow downwards, so that is the row of the last grid row
  // whose triangles begin at or above it: grid row (row + y) div cellHeight,
  // or n. (y <= cellHeight, as Y <= H, so cellHeight is not 0 here.)
  const auto runEnd = [&](int row) {
    const int i = std::min(n, (row + y) / cellHeight);
    const int dy = row - i * cellHeight;
    return dy < y ? rowEnd[size_t(dy + y)] : -x;
  };

  const auto addBand = [&](int top, int bottom, int end) {
    const auto add = [&](int left, int right) {
      const TRect r{std::max(left, bounds.Left), top, std::min(right, bounds.Right), bottom};
      if (!IsRectEmpty(r)) run(r);
    };
    if (end + x >= cellWidth) {
      add(-x, n * cellWidth + end);
      return;
    }
    for (int j = 0; j <= n; ++j) add(j * cellWidth - x, j * cellWidth + end);
  };
  const int top = std::max(bounds.Top, -y);
  const int bottom = std::min(bounds.Bottom, n * cellHeight + y);
  for (int bandTop = top; bandTop < bottom;) {
    const int end = runEnd(bandTop);
    int bandBottom = bandTop + 1;
    while (bandBottom < bottom && runEnd(bandBottom) == end) ++bandBottom;
    if (end > -x) addBand(bandTop, bandBottom, end);
    bandTop = bandBottom;
  }
}

// The shred grid's cells along each side for a frame's S. S is 0 when the
// longer side times Step is below 45; the grid then has a single cell, as
// for an S of 1.
int GridCells(int S) {
  return std::max(1, S > 1 ? S / 2 : S);
}

// Pixels left to right - 1 of a row.
inline void CopyRun(TPixel* out, const TPixel* from, int left, int right) {
  if (left < right) CopyPixelRun(out + left, from + left, right - left);
}

// The pixels of rect, which lies inside both pictures, from Image into Display.
void CopyPixels(TBitmap& Display, const TBitmap& Image, const TRect& rect) {
  for (int y = rect.Top; y < rect.Bottom; ++y)
    CopyRun(Display.RowPixels(y), Image.RowPixels(y), rect.Left, rect.Right);
}

}  // namespace

TRegion CreateTriangleRegion(int x1, int y1, int x2, int y2, int x3, int y3) {
  const TPoint corners[] = {{x1, y1}, {x2, y2}, {x3, y3}};
  return CreatePolygonRgn(corners);
}

void RevealDiagonalFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                               int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateTriangleRegion(0, 0, 2 * X, 0, 0, 2 * Y));
}

void RevealDiagonalFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateTriangleRegion(W, 0, W - 2 * X, 0, W, 2 * Y));
}

void RevealDiagonalFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                  int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateTriangleRegion(0, H, 2 * X, H, 0, H - 2 * Y));
}

void RevealDiagonalFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                   int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateTriangleRegion(W, H, W - 2 * X, H, W, H - 2 * Y));
}

void DiagonalSweepFromTopLeftBottomRightAnticlockwise(TBitmap& Display, const TBitmap& Image,
                                                      const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TRegion region = CreateTriangleRegion(0, H, 0, 0, X, H);
  region |= CreateTriangleRegion(W, H, W, 0, W - X, 0);
  DrawThroughRegion(Display, Image, region);
}

void DiagonalSweepFromTopLeftBottomRightClockwise(TBitmap& Display, const TBitmap& Image,
                                                  const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TRegion region = CreateTriangleRegion(W, 0, 0, 0, W, Y);
  region |= CreateTriangleRegion(W, H, 0, H, 0, H - Y);
  DrawThroughRegion(Display, Image, region);
}

// Four wedges about the centre C, each from a corner along the edge that
// follows it clockwise.
void StarburstClockwiseFromCenter(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                  int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int cx = W / 2, cy = H / 2;
  TRegion region = CreateTriangleRegion(cx, cy, 0, H, 0, H - Y);
  region |= CreateTriangleRegion(0, 0, X, 0, cx, cy);
  region |= CreateTriangleRegion(W - X, H, cx, cy, W, H);
  region |= CreateTriangleRegion(cx, cy, W, 0, W, Y);
  DrawThroughRegion(Display, Image, region);
}

// A grid of (n + 1) by (n + 1) points, cells W div n by H div n; at each
// point a right triangle whose long side passes through the point and whose
// legs, 2 (X div n) and 2 (Y div n) long, reach right and down from its right
// angle above and left of the point.
void TriangularShredToTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                              int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int n = GridCells(S);
  // A frame has thousands of runs (a picture row crosses every column of the
  // grid). They are written straight into Display: a clip region of that many
  // rectangles costs more to build and draw through than the pixels it copies.
  ForEachShredGridRun(n, W / n, H / n, X / n, Y / n, R,
                      [&](const TRect& run) { CopyPixels(Display, Image, run); });
}

bool TriangularShredToTopLeftInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                                  const TRect& R, int Step, int Progress) {
  const int w = Frame.Width(), h = Frame.Height();
  if (Snapshot.Width() != w || Snapshot.Height() != h || Image.Width() != w ||
      Image.Height() != h || R != Frame.BoundsRect())
    return false;
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int n = GridCells(S);
  Frame.Canvas().NoteDrawn(Frame.BoundsRect());
  // Each row once, in memory order: the snapshot in the gaps between the
  // runs of its band, the new picture on them.
  const auto copyRow = [&](int y, std::span<const TRect> runs) {
    TPixel* out = Frame.RowPixels(y);
    const TPixel *old = Snapshot.RowPixels(y), *now = Image.RowPixels(y);
    int x = 0;
    for (const TRect& run : runs) {
      CopyRun(out, old, x, run.Left);
      CopyRun(out, now, run.Left, run.Right);
      x = run.Right;
    }
    CopyRun(out, old, x, w);
  };
  std::vector<TRect> band;
  int y = 0;  // rows above are written
  const auto finishBand = [&] {
    if (band.empty()) return;
    for (; y < band.front().Top; ++y) copyRow(y, {});
    for (; y < band.front().Bottom; ++y) copyRow(y, band);
    band.clear();
  };
  ForEachShredGridRun(n, W / n, H / n, X / n, Y / n, R, [&](const TRect& run) {
    if (!band.empty() && run.Top != band.front().Top) finishBand();
    band.push_back(run);
  });
  finishBand();
  for (; y < h; ++y) copyRow(y, {});
  return true;
}

}  // namespace vemlo

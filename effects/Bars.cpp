#include "effects/Bars.h"

#include <algorithm>
#include <vector>

#include "effects/AxisRects.h"
#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"

namespace vemlo {
namespace {

// One pass of the comb. extent is how far the bars have travelled along a
// side of length along; the bands are stacked over a side of length across.
// Row kinds name right and left; for columns read bottom and top.
void AddBars(TAxisRects& comb, TAxisRects::TAxis axis, int extent, int along, int across,
             int snapMargin, int kind) {
  if (kind < 1 || kind > 5) return;
  int E = extent;
  if (E <= along) {
    // First phase. The snap makes the first set whole once it is less than
    // the margin short of the far edge.
    if (along < E + snapMargin) E = along;
    for (int i = 0; i < across + 5; i += 10) {
      if (kind == 1 || kind == 5) comb.Add(axis, along - E, i, along, i + 5);
      if (kind == 2 || kind == 4) comb.Add(axis, 0, i, E, i + 5);
      if (kind == 3) {
        comb.Add(axis, 0, i + 5, E, i + 10);
        comb.Add(axis, along - E, i, along, i + 5);
      }
    }
  } else {
    // Second phase: the first set is whole, the second set has travelled
    // E - along from its own edge.
    for (int i = 5; i < across + 5; i += 10) {
      comb.Add(axis, 0, i - 5, along, i);
      if (kind == 1 || kind == 4) comb.Add(axis, 2 * along - E, i, along, i + 5);
      if (kind == 2 || kind == 5) comb.Add(axis, 0, i, E - along, i + 5);
    }
  }
}

}  // namespace

TRegion CreateBarsRegion(int horizontalExtent, int verticalExtent, int W, int H, int snapMargin,
                         int rowsKind, int columnsKind) {
  TAxisRects comb;
  comb.Reserve(2 * ((W + 5) / 10 + (H + 5) / 10 + 2));  // the most bands both passes can build
  AddBars(comb, TAxisRects::Horizontal, horizontalExtent, W, H, snapMargin, rowsKind);
  AddBars(comb, TAxisRects::Vertical, verticalExtent, H, W, snapMargin, columnsKind);
  return comb.Region();
}

void BarsInFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                     int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 0, W, H, S, 1, 0));
}

void BarsInFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                    int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 0, W, H, S, 2, 0));
}

void BarsLeftThenRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 0, W, H, S, 4, 0));
}

void BarsRightThenLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 0, W, H, S, 5, 0));
}

void BarsFromBothSides(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(X, 0, W, H, 0, 3, 0));
}

void BarsFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                    int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(0, 2 * Y, W, H, S, 0, 1));
}

void BarsFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(0, 2 * Y, W, H, S, 0, 2));
}

void BarsTopThenBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(0, 2 * Y, W, H, S, 0, 4));
}

void BarsBottomThenTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(0, 2 * Y, W, H, S, 0, 5));
}

void BarsFromTopAndBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                          int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(0, Y, W, H, 0, 0, 3));
}

void CrissCrossRevealFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                     int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 2 * Y, W, H, S, 1, 1));
}

void CrissCrossRevealFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                  int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 2 * Y, W, H, S, 1, 2));
}

void CrissCrossRevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                    int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 2 * Y, W, H, S, 2, 1));
}

void CrissCrossRevealFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                 int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 2 * Y, W, H, S, 2, 2));
}

void CrissCrossRevealBounceFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                       int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 2 * Y, W, H, S, 4, 4));
}

void CrissCrossRevealBounceFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                          int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 2 * Y, W, H, S, 4, 5));
}

void CrissCrossRevealBounceFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                        int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 2 * Y, W, H, S, 5, 4));
}

void CrissCrossRevealBounceFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                           int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(2 * X, 2 * Y, W, H, S, 5, 5));
}

void CrissCrossRevealFromRightTopAndBottom(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                           int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(X, Y, W, H, S, 1, 3));
}

void CrissCrossRevealFromLeftTopAndBottom(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                          int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(X, Y, W, H, S, 2, 3));
}

void CrissCrossRevealFromLeftRightAndBottom(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                            int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(X, Y, W, H, S, 3, 1));
}

void CrissCrossRevealFromLeftRightAndTop(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                         int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(X, Y, W, H, S, 3, 2));
}

void CrissCrossRevealFromTopLeftRightAndBottom(TBitmap& Display, const TBitmap& Image,
                                               const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateBarsRegion(X, Y, W, H, 0, 3, 3));
}

// Only where a bar from the right or bottom crosses one from the left or top.
void CrissCrossRevealFromBottomLeftTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                            int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TRegion region = CreateBarsRegion(2 * X, 2 * Y, W, H, S, 1, 1);
  region &= CreateBarsRegion(2 * X, 2 * Y, W, H, S, 2, 2);
  DrawThroughRegion(Display, Image, region);
}

}  // namespace vemlo

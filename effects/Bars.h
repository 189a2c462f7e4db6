#pragma once

// Bars and criss-cross reveals through comb regions.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"
#include "raster/Region.h"

namespace vemlo {

// The comb of one frame: bands 5 pixels thick on a 10-pixel period, the
// first set starting at 0, 10, 20, ... and the second at 5, 15, 25, ...
// Row bars grow along the width by horizontalExtent, column bars along the
// height by verticalExtent; bands are built while their start is below the
// side plus 5, so the last ones may reach past the far edge.
//
// Kinds (rows / columns):
//   0  no bars (also any code outside 0 to 5)
//   1  both sets from the right / bottom
//   2  both sets from the left / top
//   3  first set from the right / bottom, second from the left / top, at once
//   4  first set from the left / top, then the second from the right / bottom
//   5  first set from the right / bottom, then the second from the left / top
//
// An extent up to the side is the first phase: the first set travels (kind 3:
// both sets), and once it is less than snapMargin short of the far edge it is
// whole. Beyond the side is the second phase: the first set stays whole and
// the second travels extent - side (kinds 1, 2, 4, 5). The result is the union
// of the row bars and the column bars.
TRegion CreateBarsRegion(int horizontalExtent, int verticalExtent, int W, int H, int snapMargin,
                         int rowsKind, int columnsKind);

void BarsInFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 60
void BarsInFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 61
void BarsLeftThenRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 62
void BarsRightThenLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 63
void BarsFromBothSides(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 64
void BarsFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 71
void BarsFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 72
void BarsTopThenBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 73
void BarsBottomThenTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 74
void BarsFromTopAndBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 75
void CrissCrossRevealFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 86
void CrissCrossRevealFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 87
void CrissCrossRevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 88
void CrissCrossRevealFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 89
void CrissCrossRevealBounceFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 90
void CrissCrossRevealBounceFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 91
void CrissCrossRevealBounceFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 92
void CrissCrossRevealBounceFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 93
void CrissCrossRevealFromRightTopAndBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 94
void CrissCrossRevealFromLeftTopAndBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 95
void CrissCrossRevealFromLeftRightAndBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 96
void CrissCrossRevealFromLeftRightAndTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 97
void CrissCrossRevealFromTopLeftRightAndBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 98
void CrissCrossRevealFromBottomLeftTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 99

}  // namespace vemlo

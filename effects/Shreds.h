#pragma once

// Uneven shreds: bands of random length.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"
#include "raster/Region.h"

namespace vemlo {

// The shreds of one frame: bands 5 pixels apart whose leading edges are
// moved by a jitter r1 - r2 of two successive RandomInt(J) draws. Horizontal
// bands start at y = 0, 5, 10, ... below H and are 5 + H mod 5 rows tall (so
// neighbours overlap and the last reaches the bottom); vertical bands start
// at x = 0, 5, 10, ... below W and are 5 + W mod 5 columns wide. J is the
// side along which the bands grow divided by 7 while the extent is short of
// that side, and 0 once it has reached it.
//
// Kinds (horizontal / vertical bands):
//   0  none: the pass is skipped and draws no numbers
//   1  from the right / bottom edge                       (2 draws a band)
//   2  from the left / top edge                           (2 draws a band)
//   3  out from the vertical / horizontal middle line     (4 draws a band)
//   4  in from both edges to the middle (any other code)  (4 draws a band)
//
// The horizontal bands are built first, top to bottom, then the vertical
// bands, left to right; this order of the draws is part of the pattern.
TRegion CreateShredRegion(int horizontalExtent, int verticalExtent, int W, int H,
                          int horizontalKind, int verticalKind);

void UnevenShredFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 65
void UnevenShredFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 66
void UnevenShredOutFromMiddleHoriz(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 67
void UnevenShredInToMiddleHoriz(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 68
void UnvenShredFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 76
void UnevenShredFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 77
void UnevenShredFromHorizon(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 78
void UnevenShredInToHorizon(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 79
void UnevenShredFromBottomAndRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 100
void UnevenShredFromTopAndRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 101
void UnevenShredFromBottomAndLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 102
void UnevenShredFromTopAndLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 103
void UnevenShredFromHorizAndRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 104
void UnevenShredFromHorizAndLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 105
void UnevenShredFromBottomAndVertMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 106
void UnevenShredFromTopAndVertMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 107
void UnevenShredFromCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 108
void UnevenShredToCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 109

}  // namespace vemlo

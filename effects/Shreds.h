#pragma once

// Uneven shreds: bands of random length.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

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

#pragma once

// Bars and criss-cross reveals through comb regions.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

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

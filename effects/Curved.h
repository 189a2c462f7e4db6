#pragma once

// Curved and circular reveals.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

void CurvedRevealFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 58
void CurvedRevealFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 59
void CurvedRevealFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 69
void CurvedRevealFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 70
void CurvedRevealFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 80
void CurvedRevealFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 81
void CurvedRevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 82
void CurvedRevealFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 83
void CircularRevealFromCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 84
void CircularRevealToCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 85

}  // namespace vemlo

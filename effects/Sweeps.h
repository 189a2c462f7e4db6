#pragma once

// Sweeps, rectangle trains and rotations.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

void SweepClockwise(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 143
void SweepAnticlockwise(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 144
void RectanglesApearFromLeftAndDisapearToRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 145
void RectanglesApearFromRightAndDisapearToLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 146
void RectanglesApearFromUpAndDisapearToBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 147
void RectanglesApearFromBottomAndDisapearToUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 148
void RotationalRectangle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 149
void RotationalStar(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 150

}  // namespace vemlo

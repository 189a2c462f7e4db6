#pragma once

// Fade and pivot: direct pixel work on 32-bit pixels.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

void Fade(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 118
void PivotFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 119
void PivotFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 120
void PivotFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 121
void PivotFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 122

}  // namespace vemlo

#pragma once

// Blinds and rectangular shred.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

void BlindVertically(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 136
void BlindHorizontally(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 137
void UnevenBlindFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 138
void UnevenBlindFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 139
void UnevenBlindFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 140
void UnevenBlindFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 141
void RectangularShred(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 142

}  // namespace vemlo

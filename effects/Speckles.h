#pragma once

// Speckles and random squares.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

void SpeckleAppearFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 123
void SpeckleAppearFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 124
void SpeckleAppearFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 125
void SpeckleAppearFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 126
void RandomSquaresAppear(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 127

}  // namespace vemlo

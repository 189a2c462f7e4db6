#pragma once

// Push and squeeze: the old picture moves out as the new one moves in.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

void PushRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 128
void PushLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 129
void PushAndSqueezeRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 130
void PushAndSqueezeLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 131
void PushDown(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 132
void PushUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 133
void PushAndSqeezeDown(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 134
void PushAndSqeezeUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 135

}  // namespace vemlo

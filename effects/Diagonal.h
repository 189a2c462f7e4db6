#pragma once

// Diagonal, sweep, starburst and triangular reveals.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

void RevealDiagonalFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 110
void RevealDiagonalFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 111
void RevealDiagonalFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 112
void RevealDiagonalFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 113
void DiagonalSweepFromTopLeftBottomRightAnticlockwise(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 114
void DiagonalSweepFromTopLeftBottomRightClockwise(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 115
void StarburstClockwiseFromCenter(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 116
void TriangularShredToTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 117

}  // namespace vemlo

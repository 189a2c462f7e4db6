#pragma once

// Diagonal, sweep, starburst and triangular reveals.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"
#include "raster/Region.h"

namespace vemlo {

// The triangle through (x1, y1), (x2, y2) and (x3, y3), in either turning
// order: a pixel belongs when its centre lies inside. Three points on one
// line give an empty region.
TRegion CreateTriangleRegion(int x1, int y1, int x2, int y2, int x3, int y3);

void RevealDiagonalFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 110
void RevealDiagonalFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 111
void RevealDiagonalFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 112
void RevealDiagonalFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 113
void DiagonalSweepFromTopLeftBottomRightAnticlockwise(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 114
void DiagonalSweepFromTopLeftBottomRightClockwise(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 115
void StarburstClockwiseFromCenter(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 116
void TriangularShredToTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 117

}  // namespace vemlo

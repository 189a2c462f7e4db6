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

TEffectDrawFn RevealDiagonalFromTopLeft;                         // 110
TEffectDrawFn RevealDiagonalFromTopRight;                        // 111
TEffectDrawFn RevealDiagonalFromBottomLeft;                      // 112
TEffectDrawFn RevealDiagonalFromBottomRight;                     // 113
TEffectDrawFn DiagonalSweepFromTopLeftBottomRightAnticlockwise;  // 114
TEffectDrawFn DiagonalSweepFromTopLeftBottomRightClockwise;      // 115
TEffectDrawFn StarburstClockwiseFromCenter;                      // 116
TEffectDrawFn TriangularShredToTopLeft;                          // 117
TComposeIntoFn TriangularShredToTopLeftInto;

}  // namespace vemlo

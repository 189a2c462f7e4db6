#pragma once

// Sweeps, rectangle trains and rotations.
// Each procedure draws one frame of its style (see EffectTable.h).
//
// Angles are radians in long double (80-bit extended precision here). The
// y axis points down, so a growing angle turns clockwise on the screen and
// -pi/2 points straight up. Coordinates are rounded to the nearest integer,
// ties to even.

#include <span>
#include <vector>

#include "effects/EffectTable.h"
#include "raster/Region.h"

namespace vemlo {

TEffectDrawFn SweepClockwise;                             // 143
TEffectDrawFn SweepAnticlockwise;                         // 144
TEffectDrawFn RectanglesApearFromLeftAndDisapearToRight;  // 145
TEffectDrawFn RectanglesApearFromRightAndDisapearToLeft;  // 146
TEffectDrawFn RectanglesApearFromUpAndDisapearToBottom;   // 147
TEffectDrawFn RectanglesApearFromBottomAndDisapearToUp;   // 148
TEffectDrawFn RotationalRectangle;                        // 149
TEffectDrawFn RotationalStar;                             // 150

// The outline of a circle sector about (cx, cy): the centre, then n points
// of the arc of the given radius at startAngle, startAngle + d, ... up to
// startAngle + (n - 1) * d, with d = (endAngle - startAngle) / n. The arc
// thus stops one step short of endAngle and the outline covers (n - 1) * d
// of the circle; with n = 1 it covers nothing. An n below 1 gives the
// centre alone.
std::vector<TPoint> SectorPoints(int cx, int cy, int radius, long double startAngle,
                                 long double endAngle, int n);

// The polygon region (winding rule) of SectorPoints.
TRegion CreateSectorRegion(int cx, int cy, int radius, long double startAngle, long double endAngle,
                           int n);

// Turns every point by angle about (cx, cy), clockwise on the screen for a
// positive angle, each from its own old coordinates.
void RotatePoints(std::span<TPoint> points, int cx, int cy, long double angle);

}  // namespace vemlo

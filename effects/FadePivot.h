#pragma once

// Fade and pivot: direct pixel work on 32-bit pixels.
// Each procedure draws one frame of its style (see EffectTable.h).
//
// Two helpers do the pixel work. Both touch every pixel of every frame, so
// they are the hottest loops of the program: integer-only, no allocation,
// results identical byte for byte to the plain formulas given below.

#include "effects/EffectTable.h"

namespace vemlo {

// Blends Source into Dest in place: every blue, green and red byte becomes
// (Dest byte x (100 - Percent) + Source byte x Percent) div 100, the fraction
// dropped; the fourth byte of each Dest pixel keeps its value. Percent is
// taken as 0 when below 0 and as 100 when above, so every result is a byte.
// Runs over Source's width and height; raises ERasterError when Dest is
// smaller than Source on either axis. A Source of no pixels does nothing.
void BlendBitmaps(TBitmap& Dest, const TBitmap& Source, int Percent);

// Fade's frame in one pass: Frame becomes Snapshot with Image blended in as
// BlendBitmaps would blend it. False, and nothing drawn, unless the three
// are of one size.
TComposeIntoFn FadeInto;

// The cosine and sine of -Angle in 16.16 fixed point, each truncated toward
// zero (not rounded): at Angle = pi / 4, Kc = 46340 and Ks = -46340.
struct TRotationFactors {
  int Kc = 0;
  int Ks = 0;
};
TRotationFactors RotationFactors(long double Angle);

// Turns Source about the pivot (PX, PY) by Angle radians into Dest, which is
// changed in place: counterclockwise as seen when Angle is positive. With W
// and H taken from Source and (Kc, Ks) = RotationFactors(Angle), destination
// pixel (x, y) takes all four bytes of source pixel (sx, H - 1 - sb), where
//   u = x + 1 - PX,  v = H - PY - y,
//   sx = PX + ((u Kc - v Ks) >> 16),  sb = PY + ((u Ks + v Kc) >> 16)
// (>> an arithmetic shift, rounding toward minus infinity). A destination
// pixel whose source falls outside Source, on any side, keeps its value.
// The products are 64-bit, so no picture size overflows them; wherever
// 32-bit products would not overflow, the results are the same.
// A Source of no pixels does nothing; raises ERasterError when Dest is
// smaller than Source on either axis. Dest and Source are different bitmaps.
void RotateBitmap(TBitmap& Dest, const TBitmap& Source, int PX, int PY, long double Angle);

TEffectDrawFn Fade;                  // 118
TEffectDrawFn PivotFromTopLeft;      // 119
TEffectDrawFn PivotFromBottomLeft;   // 120
TEffectDrawFn PivotFromTopRight;     // 121
TEffectDrawFn PivotFromBottomRight;  // 122

// The pivots drawn straight into a frame of the pictures' size: the turned
// picture, with the pixels it covers noted on the frame's canvas, so that
// the composition puts the snapshot only around it. False, and nothing
// drawn, for bitmaps of other sizes.
TComposeIntoFn PivotFromTopLeftInto;
TComposeIntoFn PivotFromBottomLeftInto;
TComposeIntoFn PivotFromTopRightInto;
TComposeIntoFn PivotFromBottomRightInto;

}  // namespace vemlo

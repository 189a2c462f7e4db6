#pragma once

// Speckles and random squares.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"
#include "raster/Region.h"

namespace vemlo {

// The scatter ahead of a speckle strip growing by extent along a side:
// a zone ZoneWidth wide (a tenth of the side until the strip reaches the far
// edge, then 0) of CellCount square cells CellSize wide, numbered 1 to
// CellCount outward from the strip's edge. Cells up to NearLimit are near.
struct TSpeckleZone {
  int ZoneWidth;  // e
  int CellSize;   // f, at least 2
  int CellCount;  // n
  int NearLimit;  // m
};
TSpeckleZone SpeckleZone(int side, int extent);

// The region of a speckle frame: a strip X wide (horizontal mode) or Y high
// (vertical mode) in bands CellSize thick starting CellSize / 2 apart, each
// band with its own scatter. For cell i = CellCount down to 1 a band draws
// RandomInt(i) and takes the cell when the number is at most 1 (near) or 0
// (far), so cell 1 is always taken and the scatter thins with distance.
// Bands are drawn top to bottom (horizontal) or left to right (vertical).
//
// Modes: 0 nothing; 1 strip at the right / bottom edge; any other value
// strip at the left / top edge. The horizontal pass runs before the vertical.
TRegion CreateSpeckleRegion(int X, int Y, int W, int H, int horizontalMode, int verticalMode);

void SpeckleAppearFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 123
void SpeckleAppearFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 124
void SpeckleAppearFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 125
void SpeckleAppearFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 126
void RandomSquaresAppear(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 127

}  // namespace vemlo

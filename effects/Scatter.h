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

// Where the strip of each direction grows from, with the codes the styles'
// table gives them. Any code other than 0 and 1 acts as 2.
enum class THorizontalSpeckles { None = 0, FromRight = 1, FromLeft = 2 };
enum class TVerticalSpeckles { None = 0, FromBottom = 1, FromTop = 2 };

// The region of a speckle frame: a strip X wide (horizontal direction) or Y
// high (vertical direction) in bands CellSize thick starting CellSize / 2
// apart, each band with its own scatter. For cell i = CellCount down to 1 a
// band draws RandomInt(i) and takes the cell when the number is at most 1
// (near) or 0 (far), so cell 1 is always taken and the scatter thins with
// distance. Bands are drawn top to bottom (horizontal) or left to right
// (vertical); the horizontal pass runs before the vertical one.
TRegion CreateSpeckleRegion(int X, int Y, int W, int H, THorizontalSpeckles horizontal,
                            TVerticalSpeckles vertical);

// One frame of the speckle style of those directions: Image drawn through
// its strip and scatter.
void DrawSpeckles(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress,
                  THorizontalSpeckles horizontal, TVerticalSpeckles vertical);

// The procedure of the speckle style of those directions, so that the
// styles' table gives each style its directions.
template <THorizontalSpeckles Horizontal, TVerticalSpeckles Vertical>
void SpeckleAppear(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  DrawSpeckles(Display, Image, R, Step, Progress, Horizontal, Vertical);
}

TEffectDrawFn RandomSquaresAppear;  // 127

}  // namespace vemlo

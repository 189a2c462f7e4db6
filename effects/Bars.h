#pragma once

// Bars and criss-cross reveals through comb regions.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"
#include "raster/Region.h"

namespace vemlo {

// Which way the bars of one axis travel, with the codes the styles' table
// gives them. "First set" are the bands starting at 0, 10, 20, ..., "second
// set" those starting at 5, 15, 25, ... A code outside 0 to 5 builds nothing.
enum class TRowBars {
  None = 0,
  FromRight = 1,      // both sets
  FromLeft = 2,       // both sets
  FromBothSides = 3,  // first set from the right, second from the left, at once
  LeftThenRight = 4,  // first set from the left, then the second from the right
  RightThenLeft = 5,  // first set from the right, then the second from the left
};
enum class TColumnBars {
  None = 0,
  FromBottom = 1,
  FromTop = 2,
  FromTopAndBottom = 3,  // first set from the bottom, second from the top, at once
  TopThenBottom = 4,
  BottomThenTop = 5,
};

// The comb of one frame: bands 5 pixels thick on a 10-pixel period. Row bars
// grow along the width by horizontalExtent, column bars along the height by
// verticalExtent; bands are built while their start is below the side plus
// 5, so the last ones may reach past the far edge.
//
// An extent up to the side is the first phase: the first set travels
// (FromBothSides: both sets), and once it is less than snapMargin short of
// the far edge it is whole. Beyond the side is the second phase: the first
// set stays whole and the second travels extent - side (the kinds other than
// FromBothSides). The result is the union of the row bars and the column bars.
TRegion CreateBarsRegion(int horizontalExtent, int verticalExtent, int W, int H, int snapMargin,
                         TRowBars rows, TColumnBars columns);

// How the comb of a bars style travels: its row bars and column bars, the
// extents ProgressExtents gives (X across, Y down) times Speed, and the snap
// margin S or none. A kind None leaves its extent unused.
struct TBarsPlan {
  TRowBars Rows = TRowBars::None;
  TColumnBars Columns = TColumnBars::None;
  int Speed = 1;
  bool Snaps = false;
};

// One frame of the bars style of plan: Image drawn through its comb.
void DrawBars(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress,
              const TBarsPlan& plan);

// The procedure of the bars style of Plan, so that the styles' table gives
// each style its plan.
template <TBarsPlan Plan>
void Bars(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  DrawBars(Display, Image, R, Step, Progress, Plan);
}

// Only where a bar from the right or bottom crosses one from the left or top.
TEffectDrawFn CrissCrossRevealFromBottomLeftTopRight;  // 99

}  // namespace vemlo

#pragma once

// Edge effects: expand, slide, reveal, unroll and build up along one axis.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"
#include "raster/Canvas.h"

namespace vemlo {

// Copies Source of Bitmap into Dest of Canvas, mirrored left to right and/or
// top to bottom. Source is first clipped to Bitmap (nothing is drawn when
// none of it lies inside). A mirrored axis is drawn with a negative extent
// from one past Dest's far edge to one before its near edge, so on that axis
// the strip covers Dest plus the two pixels just beyond its far edge: a Dest
// w columns wide is drawn over w + 2 columns, the first source column landing
// on column Dest.Right + 1 and the last on column Dest.Left. An empty Dest
// still covers those two pixels when Source is not empty.
void MirrorCopyRect(TCanvas& Canvas, const TRect& Dest, const TBitmap& Bitmap, const TRect& Source,
                    bool MirrorHorz, bool MirrorVert);

TEffectDrawFn ExpandFromRight;           // 1
TEffectDrawFn ExpandFromLeft;            // 2
TEffectDrawFn SlideInFromRight;          // 3
TEffectDrawFn SlideInFromLeft;           // 4
TEffectDrawFn RevealFromLeft;            // 5
TEffectDrawFn RevealFromRight;           // 6
TEffectDrawFn ExpandInFromRight;         // 7
TEffectDrawFn ExpandInFromLeft;          // 8
TEffectDrawFn ExpandInToMiddle;          // 9
TEffectDrawFn ExpandOutFromMiddle;       // 10
TEffectDrawFn RevealOutFromMiddle;       // 11
TEffectDrawFn RevealInFromSides;         // 12
TEffectDrawFn ExpandInFromSides;         // 13
TEffectDrawFn UnrollFromLeft;            // 14
TEffectDrawFn UnrollFromRight;           // 15
TEffectDrawFn BuildUpFromRight;          // 16
TEffectDrawFn BuildUpFromLeft;           // 17
TEffectDrawFn ExpandFromBottom;          // 18
TEffectDrawFn ExpandFromTop;             // 19
TEffectDrawFn SlideInFromBottom;         // 20
TEffectDrawFn SlideInFromTop;            // 21
TEffectDrawFn RevealFromTop;             // 22
TEffectDrawFn RevealFromBottom;          // 23
TEffectDrawFn ExpandInFromBottom;        // 24
TEffectDrawFn ExpandInFromTop;           // 25
TEffectDrawFn ExpandInToMiddleHoriz;     // 26
TEffectDrawFn ExpandOutFromMiddleHoriz;  // 27
TEffectDrawFn RevealFromMiddleHoriz;     // 28
TEffectDrawFn SlideInFromTopBottom;      // 29
TEffectDrawFn ExpandInFromTopBottom;     // 30
TEffectDrawFn UnrollFromTop;             // 31
TEffectDrawFn UnrollFromBottom;          // 32
TEffectDrawFn ExpandFromBottomBuildUp;   // 33
TEffectDrawFn ExpandInFromTopBuildUp;    // 34

}  // namespace vemlo

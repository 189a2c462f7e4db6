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

void ExpandFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 1
void ExpandFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 2
void SlideInFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 3
void SlideInFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 4
void RevealFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 5
void RevealFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 6
void ExpandInFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 7
void ExpandInFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 8
void ExpandInToMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 9
void ExpandOutFromMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 10
void RevealOutFromMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 11
void RevealInFromSides(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 12
void ExpandInFromSides(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 13
void UnrollFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 14
void UnrollFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 15
void BuildUpFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 16
void BuildUpFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 17
void ExpandFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 18
void ExpandFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 19
void SlideInFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 20
void SlideInFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 21
void RevealFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 22
void RevealFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 23
void ExpandInFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 24
void ExpandInFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 25
void ExpandInToMiddleHoriz(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 26
void ExpandOutFromMiddleHoriz(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 27
void RevealFromMiddleHoriz(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 28
void SlideInFromTopBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 29
void ExpandInFromTopBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 30
void UnrollFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 31
void UnrollFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 32
void ExpandFromBottomBuildUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 33
void ExpandInFromTopBuildUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 34

}  // namespace vemlo

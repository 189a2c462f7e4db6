#pragma once

// Corner, centre and quarter effects.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

void ExpandFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 35
void ExpandFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 36
void ExpandFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 37
void ExpandFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 38
void SlideInFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 39
void SlideInFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 40
void SlideInFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 41
void SlideInFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 42
void RevealFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 43
void RevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 44
void RevealFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 45
void RevealFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 46
void AppearAndContractToTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 47
void AppearAndContractToBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 48
void AppearAndContractToBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 49
void AppearAndContractToTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 50
void AppearAndContractToMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 51
void ExpandOutFromCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 52
void RevealOutFromCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 53
void RevealInToCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 54
void QuartersRevealInToMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 55
void QuartersExpandToMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 56
void QuartersSlideInToMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress);  // 57

}  // namespace vemlo

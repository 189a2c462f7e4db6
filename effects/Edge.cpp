#include "effects/Edge.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void ExpandFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SlideInFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SlideInFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandInFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandInFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandInToMiddle(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandOutFromMiddle(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealOutFromMiddle(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealInFromSides(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandInFromSides(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnrollFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnrollFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BuildUpFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BuildUpFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandFromBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandFromTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SlideInFromBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SlideInFromTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealFromTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealFromBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandInFromBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandInFromTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandInToMiddleHoriz(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandOutFromMiddleHoriz(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealFromMiddleHoriz(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SlideInFromTopBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandInFromTopBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnrollFromTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnrollFromBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandFromBottomBuildUp(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandInFromTopBuildUp(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

#include "effects/Bars.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void BarsInFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BarsInFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BarsLeftThenRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BarsRightThenLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BarsFromBothSides(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BarsFromBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BarsFromTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BarsTopThenBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BarsBottomThenTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BarsFromTopAndBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealFromBottomRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealFromTopRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealFromBottomLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealFromTopLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealBounceFromTopLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealBounceFromBottomLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealBounceFromTopRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealBounceFromBottomRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealFromRightTopAndBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealFromLeftTopAndBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealFromLeftRightAndBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealFromLeftRightAndTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealFromTopLeftRightAndBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CrissCrossRevealFromBottomLeftTopRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

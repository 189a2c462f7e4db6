#include "effects/Sweeps.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void SweepClockwise(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SweepAnticlockwise(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RectanglesApearFromLeftAndDisapearToRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RectanglesApearFromRightAndDisapearToLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RectanglesApearFromUpAndDisapearToBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RectanglesApearFromBottomAndDisapearToUp(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RotationalRectangle(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RotationalStar(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

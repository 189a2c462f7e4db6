#include "effects/Curved.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void CurvedRevealFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CurvedRevealFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CurvedRevealFromTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CurvedRevealFromBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CurvedRevealFromTopLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CurvedRevealFromTopRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CurvedRevealFromBottomLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CurvedRevealFromBottomRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CircularRevealFromCentre(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void CircularRevealToCentre(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

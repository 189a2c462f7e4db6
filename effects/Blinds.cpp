#include "effects/Blinds.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void BlindVertically(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void BlindHorizontally(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenBlindFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenBlindFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenBlindFromTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenBlindFromBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RectangularShred(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

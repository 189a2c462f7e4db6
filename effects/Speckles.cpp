#include "effects/Speckles.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void SpeckleAppearFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SpeckleAppearFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SpeckleAppearFromBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SpeckleAppearFromTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RandomSquaresAppear(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

#include "effects/FadePivot.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void Fade(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PivotFromTopLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PivotFromBottomLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PivotFromTopRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PivotFromBottomRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

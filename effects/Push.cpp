#include "effects/Push.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void PushRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PushLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PushAndSqueezeRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PushAndSqueezeLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PushDown(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PushUp(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PushAndSqeezeDown(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void PushAndSqeezeUp(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

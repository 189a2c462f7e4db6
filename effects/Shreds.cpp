#include "effects/Shreds.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void UnevenShredFromRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredOutFromMiddleHoriz(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredInToMiddleHoriz(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnvenShredFromBottom(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromTop(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromHorizon(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredInToHorizon(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromBottomAndRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromTopAndRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromBottomAndLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromTopAndLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromHorizAndRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromHorizAndLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromBottomAndVertMiddle(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromTopAndVertMiddle(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredFromCentre(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void UnevenShredToCentre(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

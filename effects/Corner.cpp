#include "effects/Corner.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void ExpandFromBottomRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandFromTopRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandFromTopLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandFromBottomLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SlideInFromBottomRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SlideInFromTopRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SlideInFromTopLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void SlideInFromBottomLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealFromTopLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealFromBottomLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealFromBottomRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealFromTopRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void AppearAndContractToTopLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void AppearAndContractToBottomLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void AppearAndContractToBottomRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void AppearAndContractToTopRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void AppearAndContractToMiddle(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void ExpandOutFromCentre(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealOutFromCentre(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealInToCentre(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void QuartersRevealInToMiddle(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void QuartersExpandToMiddle(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void QuartersSlideInToMiddle(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

#include "effects/Diagonal.h"

namespace vemlo {

// Not drawn yet: these styles show the old picture until the new one lands
// whole at the end of the run.
void RevealDiagonalFromTopLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealDiagonalFromTopRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealDiagonalFromBottomLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void RevealDiagonalFromBottomRight(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void DiagonalSweepFromTopLeftBottomRightAnticlockwise(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void DiagonalSweepFromTopLeftBottomRightClockwise(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void StarburstClockwiseFromCenter(TBitmap&, const TBitmap&, const TRect&, int, int) {}
void TriangularShredToTopLeft(TBitmap&, const TBitmap&, const TRect&, int, int) {}

}  // namespace vemlo

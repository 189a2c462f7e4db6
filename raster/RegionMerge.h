#pragma once

#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vemlo {

// Dest becomes Inside within region and Outside elsewhere. Each row that the
// region crosses reads both pictures whole and writes Dest once, in memory
// order, choosing pixel by pixel through a mask of the row's band; the
// other rows are copies of Outside. So the cost does not grow with the
// number of pieces a row is cut into. The three bitmaps are of one size
// (ERasterError otherwise) and may be the same bitmap; the region may reach
// beyond them.
void MergeThroughRegion(TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside,
                        const TRegion& region);

}  // namespace vemlo

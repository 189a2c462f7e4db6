#pragma once

#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vemlo {

// Dest holds Inside within was and Outside elsewhere (MergeThroughRegion);
// afterwards it holds Inside within now and Outside elsewhere. Only the
// pixels whose side changes are read and written, row run by row run, so a
// frame that moves the boundary a little costs little. The three bitmaps
// are of one size and Dest is neither picture (ERasterError otherwise);
// the regions may reach beyond them.
void UpdateThroughRegions(TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside,
                          const TRegion& was, const TRegion& now);

}  // namespace vemlo

#pragma once

#include <span>

#include "raster/Bitmap.h"
#include "raster/Rect.h"

namespace vemlo {

// Merges through the union of rectangles without building its region: the
// rows are swept top to bottom keeping, per column, how many rectangles
// cover it, changed only on the rows where rectangles begin or end. So
// thousands of overlapping or touching rectangles (the shreds of a frame)
// cost a pass over their edges, not a region of tens of thousands of
// pieces. A rectangle with Left >= Right or Top >= Bottom covers nothing;
// rectangles may reach beyond the bitmaps. The three bitmaps are of one
// size (ERasterError otherwise).

// Dest becomes Inside within the union of rects and Outside elsewhere, as
// MergeThroughRegion through TRegion::FromRects(rects). Dest may be one of
// the pictures.
void MergeThroughRects(TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside,
                       std::span<const TRect> rects);

// Dest holds that merge through was; afterwards it holds the merge through
// now. Only the stretches of the rows where the two unions differ are
// written. Dest is neither picture (ERasterError otherwise).
void UpdateThroughRects(TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside,
                        std::span<const TRect> was, std::span<const TRect> now);

}  // namespace vemlo

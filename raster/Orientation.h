#pragma once

#include "raster/Bitmap.h"

namespace vemlo {

// The picture turned so that it shows upright, for a camera's EXIF
// orientation: the value says how the stored rows lie, and the result undoes
// it.
//   1 as stored                     5 transposed (top left stays)
//   2 mirrored left to right        6 turned 90 degrees clockwise
//   3 turned 180 degrees            7 transversed (top left goes bottom right)
//   4 mirrored top to bottom        8 turned 90 degrees counter-clockwise
// 5 to 8 swap width and height. Any other value gives the picture unchanged.
// Every pixel keeps all four of its bytes.
TBitmap OrientedBitmap(const TBitmap& picture, int orientation);

}  // namespace vemlo

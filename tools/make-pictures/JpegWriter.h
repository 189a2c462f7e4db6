#pragma once

#include <cstdint>
#include <vector>

#include "raster/Bitmap.h"

namespace vemlo::pictures {

// The bitmap as a baseline JPEG file: one sequential scan, 8-bit samples,
// Huffman tables fitted to the picture, colour at full resolution (4:4:4).
// quality runs from 1 to 100 as in libjpeg. Raises ECodecError "JPEG error
// #<code>" with libjpeg's message code when libjpeg gives up.
std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality);

}  // namespace vemlo::pictures

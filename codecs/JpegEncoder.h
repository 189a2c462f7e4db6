#pragma once

#include <cstdint>
#include <vector>

#include "raster/Bitmap.h"

namespace vemlo {

// The bitmap as a baseline JPEG file: one sequential scan, 8-bit samples,
// Huffman tables fitted to the picture, colour at full resolution (4:4:4).
// quality runs from 1 to 100 as in libjpeg. Raises ECodecError "JPEG error
// #<code>: <text>" with libjpeg's message code and text when libjpeg gives up
// (a bitmap with no pixels, or one wider or taller than 65500).
std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality);

}  // namespace vemlo

#pragma once

#include <cstdint>
#include <span>

#include "raster/Bitmap.h"

namespace vemlo {

// Decodes the largest image of an icon file (the most pixels, then the most
// bits per pixel). Images may be device-independent bitmaps (1, 4, 8, 24 or
// 32 bits, with their AND mask) or PNG-compressed. Unlike the other
// decoders, the result keeps each pixel's opacity in its fourth byte: 255
// opaque, 0 transparent.
//
// Raises ECodecError for data that is not an icon file, is cut short or
// damaged, or holds a picture too large (CheckPictureSize).
TBitmap DecodeIco(std::span<const uint8_t> data);

}  // namespace vemlo

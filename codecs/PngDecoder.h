#pragma once

#include <cstdint>
#include <span>

#include "raster/Bitmap.h"

namespace vemlo {

// Decodes a whole PNG file of any colour type, bit depth and interlacing into
// 24-bit colour: palettes and gray are expanded, 16-bit samples are rounded
// to 8 bits, and alpha (and a tRNS colour) is dropped, not blended. Gamma and
// colour profile chunks are not applied.
//
// Raises ECodecError for data that is not a PNG ("Not a PNG file"), that
// libpng rejects or that ends before the IEND chunk ("PNG error: <libpng's
// message>"), and from CheckPictureSize.
TBitmap DecodePng(std::span<const uint8_t> data);

}  // namespace vemlo

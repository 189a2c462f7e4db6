#pragma once

// MetafileBitmap: the device-independent bitmaps metafile records carry,
// decoded to top-down bitmaps.

#include <cstdint>
#include <span>

#include "raster/Bitmap.h"

namespace vemlo {

struct TMetafileDib {
  TBitmap Pixels;        // top-down
  bool BottomUp = true;  // how the rows were stored: source y counts from the bottom
};

// A bitmap whose info header (with its colour masks and palette) is info and
// whose pixel rows are bits. Any variant the BMP decoder reads is accepted.
// Raises ECodecError for a header or rows that are damaged or short.
TMetafileDib DecodeMetafileDib(std::span<const uint8_t> info, std::span<const uint8_t> bits);

// The same for a packed bitmap, header and rows in one block, as WMF records
// and brushes carry them.
TMetafileDib DecodePackedDib(std::span<const uint8_t> dib);

}  // namespace vemlo

#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "raster/Bitmap.h"

namespace vemlo {

// The bitmap as a PNG file: 8-bit RGB, not interlaced, default compression.
// Raises ECodecError for an empty bitmap (a PNG cannot have 0 pixels on a
// side) and when libpng fails ("PNG error: <libpng's message>").
std::vector<uint8_t> EncodePng(const TBitmap& bitmap);

// Writes EncodePng(bitmap) to path atomically (see WriteFileAtomically).
// Raises ECodecError naming path when it cannot; path is then left as it was.
void WritePng(const TBitmap& bitmap, const std::filesystem::path& path);

}  // namespace vemlo

#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "raster/Bitmap.h"

namespace vemlo {

// The bitmap as a 24-bit BMP file: BITMAPINFOHEADER, rows bottom-up, each
// padded to 4 bytes. A 0 x 0 bitmap gives a valid file without pixels.
// Raises ECodecError for a bitmap whose file would pass 4 GiB.
std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap);

// Writes EncodeBmp(bitmap) to path atomically (see WriteFileAtomically).
void WriteBmp(const TBitmap& bitmap, const std::filesystem::path& path);

}  // namespace vemlo

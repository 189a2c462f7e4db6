#pragma once

#include <cstdint>
#include <vector>

#include "raster/Bitmap.h"

namespace vemlo {

// How a frame's colours are spread over its palette where they have no
// exact entry: nearest colour only, an 8 x 8 Bayer pattern of two entries
// mixed, or Floyd–Steinberg error diffusion.
enum class TDither { None, Ordered, FloydSteinberg };

// A frame in at most 256 colours: Indices holds one palette index per pixel,
// row after row.
struct TIndexedFrame {
  std::vector<TPixel> Palette;  // 1 to 256 colours
  std::vector<uint8_t> Indices;
};

// The frame's own palette: its colours exactly when it has 256 or fewer,
// otherwise 256 found by median cut (each the mean of the pixels of its
// box); every pixel then takes the nearest entry, dithered as asked. The
// unused byte of the pixels is ignored.
TIndexedFrame IndexFrame(const TBitmap& frame, TDither dither);

}  // namespace vemlo

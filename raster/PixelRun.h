#pragma once

#include <cstring>

#include "raster/Pixel.h"

namespace vemlo {

// Copies count pixels between rows that do not overlap. Most runs of the
// many-piece styles are a few to a few dozen pixels long, for which a call
// to memcpy costs more than the copy: those go eight pixels at a time, the
// last eight overlapping the ones before.
inline void CopyPixelRun(TPixel* to, const TPixel* from, int count) {
  if (count > 256) {
    std::memcpy(to, from, size_t(count) * sizeof(TPixel));
  } else if (count >= 8) {
    for (int i = 0; i + 8 <= count; i += 8) std::memcpy(to + i, from + i, 8 * sizeof(TPixel));
    std::memcpy(to + count - 8, from + count - 8, 8 * sizeof(TPixel));
  } else {
    for (int i = 0; i < count; ++i) to[i] = from[i];
  }
}

}  // namespace vemlo

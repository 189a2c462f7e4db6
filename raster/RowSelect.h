#pragma once

#include "raster/Pixel.h"

namespace vemlo {

// out[x] becomes inside[x] where mask[x] is ~0 and outside[x] where it is 0,
// for x from 0 to count - 1: reads both rows whole and writes out once, in
// memory order, eight pixels at a time where the processor can.
void SelectRow(TPixel* out, const TPixel* outside, const TPixel* inside, const TPixel* mask,
               int count);

}  // namespace vemlo

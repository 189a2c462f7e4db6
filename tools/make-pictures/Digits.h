#pragma once

#include "raster/Bitmap.h"
#include "tools/make-pictures/Paint.h"

namespace vemlo::pictures {

// How a picture's number looks: a light fill shading from top to bottom, a
// dark outline around it and a soft shadow below it to the right.
struct TNumberStyle {
  TRgb FillTop;
  TRgb FillBottom;
  TRgb Outline;
};

// Draws number (0 to 99) centred on centre in digits of thick strokes with
// rounded corners, 370 pixels tall and 210 wide (388 and 228 with the
// outline).
void DrawNumber(TBitmap& bitmap, int number, TVec centre, const TNumberStyle& style);

}  // namespace vemlo::pictures

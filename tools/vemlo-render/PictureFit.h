#pragma once

#include "raster/Bitmap.h"

namespace vemlo {

// The largest size of a width x height picture that fits into
// frameWidth x frameHeight with its aspect kept (each side at least 1).
void FittedSize(int width, int height, int frameWidth, int frameHeight, int& fitWidth,
                int& fitHeight);

// The picture scaled to width x height: each new pixel the average of the
// area of the picture it covers when shrinking, bilinear when growing.
TBitmap ResampleBitmap(const TBitmap& picture, int width, int height);

// The picture as large as a frame of width x height allows, its aspect
// kept, centred over black. A picture of the frame's size comes back as it
// is.
TBitmap FitPicture(const TBitmap& picture, int width, int height);

// Draws source, a bitmap of frame's size, into frame enlarged by zoom (1 or
// more) about the point (centerX, centerY) of source, which lands on the
// frame's centre; bilinear, and whatever falls outside source black.
void DrawZoomed(TBitmap& frame, const TBitmap& source, double zoom, double centerX, double centerY);

}  // namespace vemlo

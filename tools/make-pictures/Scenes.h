#pragma once

#include "raster/Bitmap.h"

namespace vemlo::pictures {

inline constexpr int PictureCount = 16;
inline constexpr int PictureWidth = 774;
inline constexpr int PictureHeight = 600;

// Picture number (1 to PictureCount), PictureWidth x PictureHeight: a scene
// with its own colours and shapes, and the number itself large in the middle
// so that a viewer tells the pictures apart at a glance. The same number
// always gives the same pixels.
TBitmap DrawPicture(int number);

}  // namespace vemlo::pictures

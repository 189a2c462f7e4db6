#pragma once

#include <cstdint>

#include "raster/Bitmap.h"

namespace vemlo {

// Two pictures for the gallery when none are given: cool stripes going out,
// a warm picture with plain shapes coming in, so that every style's moving
// parts show.
TBitmap GalleryOldPicture();
TBitmap GalleryNewPicture();

// Every style from 1 to 150 at one progress value, as a grid of thumbnails,
// each labelled with its number and name. Frames are composed at the new
// picture's size (the old one shown as a view of that size would show it)
// from the given generator seed, then shrunk into their cells.
TBitmap MakeGallery(const TBitmap& oldPicture, const TBitmap& newPicture, int step, int progress,
                    uint32_t seed);

}  // namespace vemlo

#pragma once

#include <cstdint>
#include <span>

#include "raster/Bitmap.h"

namespace vemlo {

// Decodes the largest image of an icon file (the most pixels, then the most
// bits per pixel). Images may be device-independent bitmaps (1, 4, 8, 24 or
// 32 bits, with their AND mask) or PNG-compressed. Unlike the other
// decoders, the result keeps each pixel's opacity in its fourth byte: 255
// opaque, 0 transparent.
//
// A bitmap image must hold all its colour rows before its pixels are
// allocated; a PNG image goes through the PNG decoder's checks and limits
// (DecodePngWithAlpha), and its errors start "PNG image in icon file: ".
//
// Raises ECodecError for data that is not an icon file, is cut short or
// damaged, or holds a picture too large (CheckPictureSize) or larger than its
// data can hold.
TBitmap DecodeIco(std::span<const uint8_t> data);

// The bytes of the image DecodeIco decodes, as the directory places them: the
// most pixels by the directory, then the most bits, the first on a tie; at
// least 8 bytes. Raises ECodecError as DecodeIco does for a file that is not
// an icon file, has no images, or whose directory or chosen image runs past
// the data.
std::span<const uint8_t> ChosenIcoImage(std::span<const uint8_t> data);

}  // namespace vemlo

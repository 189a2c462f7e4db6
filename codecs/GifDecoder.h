#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "codecs/PictureHeader.h"
#include "raster/Bitmap.h"

namespace vemlo {

// The logical screen's size in a GIF file's header; nullopt when the data is
// too short or does not start with GIF87a or GIF89a.
std::optional<TPictureHeader> ReadGifHeader(std::span<const uint8_t> data);

// Decodes the first frame of a GIF file with giflib, drawn at its place on a
// picture of the logical screen's size. Each pixel keeps its opacity in its
// fourth byte: pixels of the frame's transparent colour index (from the
// graphic control extension before it) and pixels outside the frame are
// transparent (0), the others opaque (255). The screen's background colour
// is not used. The frame's own colour table is used when it has one, the
// global one otherwise; an index past the end of the table is opaque black.
// Interlaced frames are put back in order; a frame reaching past the screen
// is cut at its edge.
//
// Only the first frame is read: the file may end anywhere after its data.
//
// The screen size goes through CheckPictureSize before giflib is called, and
// the bytes after the first frame's descriptor must be able to hold its
// pixels at LZW's best ratio (some 2731 pixels a byte) before the picture is
// allocated; decoding the frame then takes one row of it besides the
// picture.
//
// Raises ECodecError for data that is not a GIF file ("Not a GIF file"),
// that giflib refuses or that ends inside the first frame ("GIF error:
// ..."), for a file with no frame or no colour table, for a frame larger
// than the data can hold, and from CheckPictureSize.
TBitmap DecodeGif(std::span<const uint8_t> data);

}  // namespace vemlo

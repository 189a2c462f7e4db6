#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "codecs/PictureHeader.h"
#include "raster/Bitmap.h"

namespace vemlo {

// The canvas size in a WebP file's header: the VP8X chunk's, or in a simple
// file the one bitstream's, as libwebp reads it; nullopt when the file has
// neither.
std::optional<TPictureHeader> ReadWebpHeader(std::span<const uint8_t> data);

// Decodes a WebP file, lossy or lossless, with libwebp. Each pixel keeps its
// opacity in its fourth byte (255 opaque, 0 transparent), the colour not
// premultiplied; a picture without alpha is opaque.
//
// An animation gives its first frame, drawn at its place on a transparent
// canvas of the animation's size; the animation's background colour is not
// used (libwebp's own animation decoder does not use it either).
//
// The canvas size goes through CheckPictureSize before anything is allocated
// for the pixels (a VP8X chunk's straight from its bytes, so that a canvas
// too large for libwebp is named too); the frame is decoded straight into
// the picture.
//
// Raises ECodecError for data that is not a RIFF WebP file ("Not a WebP
// file"), that libwebp refuses or that ends early ("WebP error: ..."), and
// from CheckPictureSize.
TBitmap DecodeWebp(std::span<const uint8_t> data);

}  // namespace vemlo

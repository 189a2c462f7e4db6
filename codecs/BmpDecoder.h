#pragma once

#include <cstdint>
#include <span>

#include "raster/Bitmap.h"

namespace vemlo {

// The most pixels an RLE stream can set per byte of its data: a run of 255
// in 2 bytes.
inline constexpr double MaxRlePixelsPerByte = 127.5;

// Decodes a whole BMP file.
//
// Headers: OS/2 1.x core (12 bytes: 16-bit sides, 3-byte palette entries),
// info (40), the 52- and 56-byte ones with colour masks, V4 (108) and V5
// (124). Pixels: 1, 2, 4 and 8 bits through a palette, 16 and 32 bits with
// colour masks (5-5-5 and 8-8-8 when the file gives none), 24 bits; RLE4 and
// RLE8. Rows may be stored bottom-up (positive height) or top-down (negative
// height), compressed or not. Colour masks may be any contiguous run of
// bits; each channel is scaled to 8 bits with rounding (5-bit 31 -> 255).
//
// Decisions for what the format leaves open:
// - A palette index past the end of the palette shows black.
// - A palette may have fewer entries than 2^bits (biClrUsed, or a short
//   palette that the pixel data offset cuts off); missing entries are black.
//   More than 2^bits entries is refused as damage.
// - Pixels that RLE data skips (delta escapes, early end of line or bitmap)
//   stay black. RLE pixels past the right edge of a row are dropped (some
//   writers encode the row padding); RLE data that goes on past the last row
//   is refused.
// - Alpha is dropped; the unused byte of every pixel is 0.
// - A 0 x 0 or 0 x N picture decodes to an empty bitmap.
//
// Memory: the pixel data is checked whole before the picture is allocated.
// Uncompressed rows must all be present. An RLE stream is walked once, with
// every check below, and painted in a second walk; and the picture may have
// at most as many pixels as its stream could set at the format's densest,
// 255 pixels for every 2 bytes (MaxRlePixelsPerByte a byte). Escapes can
// skip any number of pixels in a few bytes, so this refuses pictures made
// mostly of skipped pixels, which the format would allow: a 1 KB stream
// that sets ten rows and ends cannot stand for 11500 x 11500 pixels. A
// writer that encodes every pixel stays inside it by far.
//
// Raises ECodecError for data that is not a BMP, is cut short or damaged (any
// offset or length outside the data), uses a variant not supported (OS/2 2.x
// headers, embedded JPEG or PNG, Huffman or CMYK compression), or is too
// large (CheckPictureSize). Never reads outside data.
TBitmap DecodeBmp(std::span<const uint8_t> data);

}  // namespace vemlo

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "raster/Bitmap.h"

namespace vemlo {

// The deflate format's best case: a 258-byte match in two bits, 1032 bytes
// out for every byte in. No PNG's pixel data can be smaller than its raw
// rows divided by this.
inline constexpr uint64_t MaxDeflateRatio = 1032;

// Decodes a whole PNG file of any colour type, bit depth and interlacing into
// 24-bit colour: palettes and gray are expanded, 16-bit samples are rounded
// to 8 bits, and alpha (and a tRNS colour) is dropped, not blended. Gamma and
// colour profile chunks are not applied.
//
// Before anything is allocated for a chunk or for the pixels:
// - the size in the IHDR chunk goes through CheckPictureSize;
// - ancillary chunks (text, profiles, ...) are skipped unread, so a text
//   chunk that claims 2 GB in a 176-byte file allocates nothing; libpng may
//   allocate no chunk larger than the whole file, keeps at most a few dozen
//   unknown chunks, and refuses a side over MaxPictureSide;
// - the IDAT chunks present must be able to hold the picture's rows at
//   deflate's best ratio (MaxDeflateRatio).
//
// Raises ECodecError for data that is not a PNG ("Not a PNG file"), that
// libpng rejects or that ends before the IEND chunk ("PNG error: <libpng's
// message>"), from CheckPictureSize, and for pixel data too small for the
// picture ("PNG picture size W x H is more than the file can hold...").
TBitmap DecodePng(std::span<const uint8_t> data);

// DecodePng for the icon decoder: the same checks, but each pixel keeps its
// opacity in its fourth byte (255 opaque, 0 transparent; a tRNS colour is
// transparent, a picture without alpha is opaque). format names the picture
// in size errors ("icon").
TBitmap DecodePngWithAlpha(std::span<const uint8_t> data, std::string_view format);

}  // namespace vemlo

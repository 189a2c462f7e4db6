#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "codecs/PictureHeader.h"
#include "raster/Bitmap.h"

namespace vemlo {

// The most libtiff may allocate at once for any picture, and while it reads
// the first page's directory, before the picture's size is known.
inline constexpr int64_t MinTiffAllocation = int64_t{64} << 20;

// The size of a TIFF file's first page, as its directory gives it, with
// DecoderBytes the strip or tile buffer libtiff's RGBA reader takes for it;
// nullopt when libtiff cannot read the directory.
std::optional<TPictureHeader> ReadTiffHeader(std::span<const uint8_t> data);

// Decodes the first page (directory) of a TIFF file with libtiff's RGBA
// reader, read from the bytes in memory: every photometric interpretation,
// bit depth, compression and layout (strips or tiles, one plane or several)
// that reader handles, turned the right way up by the Orientation tag. Each
// pixel keeps its opacity in its fourth byte, the colour not premultiplied:
// libtiff premultiplies unassociated alpha, and the colour is divided back,
// so where alpha is low it comes back coarser. A picture without alpha is
// opaque.
//
// libtiff reports its errors and warnings to this decode alone; warnings are
// dropped, nothing is printed, and so are the recoveries libtiff reports as
// errors (a byte count it cuts down, "Limiting to ..."): the error text is
// the first real error. Before anything is allocated for the pixels:
// - the page's size goes through CheckPictureSize;
// - a strip or tile (with the planes read together) may take at most four
//   times the picture's 32-bit pixels, or MinTiffAllocation when that is
//   more, and libtiff may allocate no more than that at once;
// - the compression must be one libtiff can decode;
// - the strips or tiles present in the file, at most the file's size in all
//   however they overlap, must be able to hold the picture's rows at the
//   compression's best ratio (uncompressed, PackBits, LZW, Deflate and
//   Zstandard), one bit a row (fax compressions) or one bit an 8 x 8 block
//   (JPEG); the other compressions are not checked so.
//
// Raises ECodecError for data that is not a TIFF file ("Not a TIFF file"),
// that libtiff refuses or cannot decode ("TIFF error: <libtiff's message>"),
// from CheckPictureSize, and for strips too large or data too small for the
// picture.
TBitmap DecodeTiff(std::span<const uint8_t> data);

}  // namespace vemlo

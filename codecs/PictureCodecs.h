#pragma once

// The one table of picture formats: which file name extensions the codecs
// read, and the decoder and header reader of each. The slideshow's picture
// loader, its file mask and the renderer all go through it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "codecs/PictureFormat.h"
#include "codecs/PictureHeader.h"
#include "raster/Bitmap.h"

namespace vemlo {

// What a caller may tell a decoder of how the picture will be shown.
struct TDecodeHints {
  // The picture will be fitted, its aspect kept, into a box of this size. A
  // decoder that can decode at a smaller scale for little cost (JPEG) may
  // then give a smaller picture, as long as fitting it into the box never
  // enlarges it. 0 x 0: full size.
  int FitWidth = 0;
  int FitHeight = 0;
};

// A decoded picture, upright. Where Transparent, the fourth byte of each
// pixel is its opacity (255 opaque, 0 transparent; straight colour);
// otherwise the fourth byte is 0.
struct TDecodedPicture {
  TBitmap Pixels;
  bool Transparent = false;
};

// One extension of the table.
struct TPictureCodec {
  std::string_view Extension;  // lower case, without the dot
  TPictureFormat Format;
  std::string_view Name;  // for texts: "JPEG", "WebP", ...
  // The size by the header alone; nullopt when the header cannot be read (or
  // a metafile's, known only once parsed), leaving the decoder to say why.
  std::optional<TPictureHeader> (*ReadHeader)(std::span<const uint8_t> data);
  // Raises ECodecError for damaged data and for a picture too large to hold.
  // A metafile is played at its own size onto black.
  TDecodedPicture (*Decode)(std::span<const uint8_t> data, const TDecodeHints& hints);
};

// Every extension, in the order the formats are registered: first those of
// the classic picture kinds (wmf, emf, ico, bmp, jpeg, jpg), then png, webp,
// gif, tif, tiff, heic, heif and avif.
std::span<const TPictureCodec> PictureCodecs();

// The table's entry for an extension, with or without its leading dot, in
// any letter case; nullptr for any other extension and for none.
const TPictureCodec* PictureCodecOfExtension(std::string_view extension);

// The format an extension names (PictureCodecOfExtension's).
std::optional<TPictureFormat> PictureFormatOfExtension(std::string_view extension);

// What the codec's header reader says, with the size the decoder gives for
// the hints: a JPEG fitted into a box at the scale it is decoded at (as
// stored, before its EXIF turn; its DecoderBytes counting a turned copy at
// that size), the other formats at their full size; nullopt where the header
// reader gives none (a metafile's always).
std::optional<TPictureHeader> ReadDecodedHeader(const TPictureCodec& codec,
                                                std::span<const uint8_t> data,
                                                const TDecodeHints& hints);

// The table's entry for a format (its first extension).
const TPictureCodec& PictureCodecOf(TPictureFormat format);

// The picture-file mask: "*." and each extension, the most recently
// registered first, joined by ";".
std::string PictureFileMask();

}  // namespace vemlo

#pragma once

// HEIF files, HEIC (HEVC-coded) and AVIF (AV1-coded) alike, read with
// libheif: the primary image, turned, mirrored and cropped as the file says
// (its irot, imir and clap properties), as libheif applies them by default.

#include <cstdint>
#include <optional>
#include <span>

#include "codecs/PictureHeader.h"
#include "raster/Bitmap.h"

namespace vemlo {

// The primary image's size as it shows, after its turns and crop; nullopt
// when libheif cannot read the file's boxes or finds no primary image.
// DecoderBytes counts what libheif holds while it decodes: the coded image's
// planes twice (the codec's frame and libheif's copy; 4:4:4 and an alpha
// plane assumed, two bytes a sample above 8 bits) and the interleaved
// RGB(A) image it converts them to.
std::optional<TPictureHeader> ReadHeifHeader(std::span<const uint8_t> data);

// Decodes the primary image into 32-bit pixels whose fourth byte is the
// opacity: 255 opaque, 0 transparent, the colour straight (not multiplied by
// it; a file that stores it multiplied is divided back); 255 everywhere for
// an image without alpha. Images of more than 8 bits a sample are rounded
// to 8. Colour profiles are not applied.
//
// Safe to call from several threads at once. Prints nothing: AV1 data goes
// to a quiet dav1d decoder (HeifAv1Plugin.h), and HEVC parameter sets that
// libde265 would complain of on stderr are refused before it sees them
// (HevcSpsCheck.h). Raises ECodecError:
// - "HEIF error: <libheif's message>" for anything libheif refuses, a file
//   cut short or damaged included; libheif refuses a side larger than
//   MaxPictureSide as it reads the boxes;
// - "HEIF error: HEVC parameters are damaged: <what>";
// - "HEIF error: a grid or overlay of W x H is larger than the image, ...":
//   libheif would allocate the canvas at that size;
// - from CheckPictureSize("HEIF", ...) for the size as shown and as coded
//   (before a crop), before decoding.
TBitmap DecodeHeif(std::span<const uint8_t> data);

}  // namespace vemlo

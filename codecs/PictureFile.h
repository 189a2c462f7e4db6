#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "codecs/PictureFormat.h"
#include "raster/Bitmap.h"

namespace vemlo {

// Decodes a picture of the given format into 24-bit colour, the fourth byte
// of each pixel 0:
// - JPEG, BMP and PNG as their decoders give them (DecodeJpeg, DecodeBmp,
//   DecodePng);
// - an icon's chosen image (DecodeIco) over black: each colour scaled by the
//   pixel's opacity, so transparent pixels come out black, as an icon drawn
//   onto a new bitmap does;
// - a metafile (ParseMetafile) played at its own size onto a new, black
//   bitmap.
// Raises ECodecError from the decoder or player, unchanged.
TBitmap DecodePicture(TPictureFormat format, std::span<const uint8_t> data);

// Reads and decodes a picture file, choosing the format by the file's
// extension without regard to case (PictureFormatOfExtension): .jpg, .jpeg,
// .bmp, .png, .ico, .emf and .wmf, each decoded by DecodePicture.
//
// Raises ECodecError:
// - for any other extension: "Unknown picture file extension '.xyz'" (the
//   extension as the name has it); the file is not opened for these;
// - from ReadFileBytes when the file cannot be read (naming the path);
// - from the decoder, unchanged, when the contents are bad.
TBitmap ReadPictureFile(const std::filesystem::path& path);

}  // namespace vemlo

#pragma once

#include <filesystem>

#include "raster/Bitmap.h"

namespace vemlo {

// Reads and decodes a picture file, choosing the decoder by the file's
// extension without regard to case: .jpg and .jpeg (DecodeJpeg), .bmp
// (DecodeBmp) and .png (DecodePng).
//
// Raises ECodecError:
// - for .ico, .emf and .wmf: that kind of picture is not supported yet;
// - for any other extension: "Unknown picture file extension '.xyz'" (the
//   extension as the name has it); the file is not opened for these;
// - from ReadFileBytes when the file cannot be read (naming the path);
// - from the decoder, unchanged, when the contents are bad.
TBitmap ReadPictureFile(const std::filesystem::path& path);

}  // namespace vemlo

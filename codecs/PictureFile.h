#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "codecs/PictureCodecs.h"
#include "raster/Bitmap.h"

namespace vemlo {

// A decoded picture as it shows over black: each pixel of a transparent
// picture blended by its opacity, rounded as an icon drawn over a bitmap
// is; the fourth byte of each pixel 0.
TBitmap OverBlack(TDecodedPicture picture);

// Decodes a picture of the given format with the format table's decoder,
// over black (OverBlack): JPEG upright by its EXIF orientation, a metafile
// played at its own size. Raises ECodecError from the decoder, unchanged.
TBitmap DecodePicture(TPictureFormat format, std::span<const uint8_t> data,
                      const TDecodeHints& hints = {});

// Reads and decodes a picture file, choosing the decoder by the file's
// extension without regard to case (PictureCodecOfExtension).
//
// Raises ECodecError:
// - for any other extension: "Unknown picture file extension '.xyz'" (the
//   extension as the name has it); the file is not opened for these;
// - from ReadFileBytes when the file cannot be read (naming the path);
// - from the decoder, unchanged, when the contents are bad.
TBitmap ReadPictureFile(const std::filesystem::path& path, const TDecodeHints& hints = {});

}  // namespace vemlo

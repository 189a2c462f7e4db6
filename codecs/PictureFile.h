#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

// What a picture file's header says before it is decoded: the size the
// decoder gives for the hints (ReadDecodedHeader; a metafile's once parsed),
// the file's bytes, held while it decodes, and the decoder's own memory.
struct TPictureFileFacts {
  int64_t Width = 0;
  int64_t Height = 0;
  uint64_t FileBytes = 0;
  uint64_t DecoderBytes = 0;
};

// Sees the facts before the decoder runs; raises to refuse the picture.
using TPictureFileCheck = std::function<void(const TPictureFileFacts&)>;

// ReadPictureFile with check called before decoding, for every file whose
// header can be read; what it raises passes unchanged. A header that cannot
// be read leaves the decoder to say why.
TBitmap ReadPictureFile(const std::filesystem::path& path, const TDecodeHints& hints,
                        const TPictureFileCheck& check);

}  // namespace vemlo

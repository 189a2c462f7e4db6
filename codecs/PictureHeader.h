#pragma once

// What a picture file's header says of the picture, read before it is
// decoded, so that a caller can refuse a picture that would take more memory
// than it may have. The decoders check the size again while they decode;
// this reader only looks, and gives up (nullopt) on a header it cannot read,
// leaving the decoder to report the damage.

#include <cstdint>
#include <optional>
#include <span>

#include "codecs/PictureFormat.h"

namespace vemlo {

struct TPictureHeader {
  int64_t Width = 0;
  int64_t Height = 0;
  // Memory the decoder takes besides the picture and the file's bytes:
  // libjpeg keeps every coefficient of a JPEG that comes in several scans
  // (progressive, or one scan per component), 128 bytes an 8 x 8 block.
  uint64_t DecoderBytes = 0;
};

// The picture's size by its header, one reader for each format:
// - JPEG: the frame header (SOFn), found as libjpeg finds it: markers after
//   the start of image, bytes between them passed over; DecoderBytes as
//   libjpeg sizes its coefficient buffer, 0 for one scan of every component.
//   The size is the stored one, before any EXIF rotation;
// - BMP: the info header; a top-down picture's negative height counts as its
//   size;
// - PNG: the IHDR chunk;
// - icon: the image DecodeIco picks (ChosenIcoImage), as its own header
//   (bitmap or PNG) gives its size.
std::optional<TPictureHeader> ReadJpegHeader(std::span<const uint8_t> data);
std::optional<TPictureHeader> ReadBmpHeader(std::span<const uint8_t> data);
std::optional<TPictureHeader> ReadPngHeader(std::span<const uint8_t> data);
std::optional<TPictureHeader> ReadIcoHeader(std::span<const uint8_t> data);

// The header reader of the format's entry in the picture-format table
// (PictureCodecs.h): the readers above, those of the other formats beside
// their decoders, and nullopt always for a metafile, whose size is known
// only once it is parsed (ParseMetafile), which takes no pixels.
std::optional<TPictureHeader> ReadPictureHeader(TPictureFormat format,
                                                std::span<const uint8_t> data);

}  // namespace vemlo

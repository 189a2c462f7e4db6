#pragma once

// What a picture file's header says of the picture, read before it is
// decoded, so that the loader's caller can refuse a picture that would take
// more memory than it may have. The decoders check the size again while they
// decode; these readers only look, and give up (nullopt) on a header they
// cannot read, leaving the decoder to report the damage.

#include <cstdint>
#include <optional>
#include <span>

namespace vemlo {

struct TPictureHeader {
  int64_t Width = 0;
  int64_t Height = 0;
  // Memory the decoder takes besides the picture and the file's bytes:
  // libjpeg keeps every coefficient of a JPEG that comes in several scans
  // (progressive, or one scan per component), 128 bytes an 8 x 8 block.
  uint64_t DecoderBytes = 0;
};

// The frame header (SOFn) of a JPEG file, found as libjpeg finds it: markers
// after the start of image, bytes between them passed over.
std::optional<TPictureHeader> ReadJpegHeader(std::span<const uint8_t> data);

// The info header of a BMP file; a top-down picture's negative height counts
// as its size.
std::optional<TPictureHeader> ReadBmpHeader(std::span<const uint8_t> data);

// The image of an icon file that the icon decoder picks (the most pixels by
// the directory, then the most bits), as its own header (bitmap or PNG)
// gives its size.
std::optional<TPictureHeader> ReadIcoHeader(std::span<const uint8_t> data);

}  // namespace vemlo

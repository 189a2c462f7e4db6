#pragma once

#include <cstdint>
#include <span>

namespace vemlo {

// The payload of a JPEG file's first complete APP1 segment that starts with
// the EXIF header ("Exif", two zero bytes), found as libjpeg finds markers;
// empty when the file has none before its first scan.
std::span<const uint8_t> JpegExifSegment(std::span<const uint8_t> jpeg);

}  // namespace vemlo

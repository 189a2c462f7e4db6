#pragma once

#include <cstdint>
#include <span>

namespace vemlo {

// The EXIF orientation (1 to 8, see raster/Orientation.h) a JPEG file's
// APP1 "Exif" segment gives its picture, read with libexif from the first
// such segment before the first scan; 1 when there is none, when it has no
// orientation tag in its first IFD, when the tag is not one SHORT from 1 to
// 8, and when the segment or the EXIF data in it is damaged. libexif sees
// only the bytes of that segment, and prints nothing.
int JpegExifOrientation(std::span<const uint8_t> jpeg);

}  // namespace vemlo

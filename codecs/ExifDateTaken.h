#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vemlo {

// When a photo was taken, to the minute, as its camera's clock said.
struct TDateTaken {
  int Year, Month, Day, Hour, Minute;
  bool operator==(const TDateTaken&) const = default;
};

// The EXIF DateTimeOriginal of a JPEG file ("YYYY:MM:DD HH:MM:SS" in its
// EXIF IFD), read with libexif from the file's EXIF segment; nothing when
// the file has no such tag, when the tag is blank (cameras write spaces or
// zeros for an unknown date) and when it is no date a calendar has. The
// bytes need only reach past the EXIF segment. libexif prints nothing.
std::optional<TDateTaken> JpegExifDateTaken(std::span<const uint8_t> jpeg);

}  // namespace vemlo

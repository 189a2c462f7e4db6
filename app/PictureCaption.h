#pragma once

// The caption the slideshow shows under a picture: its file name, and when
// its EXIF data says when it was taken, that date and time:
// "IMG_2041.jpg — 14 December 2026, 18:02".

#include <filesystem>
#include <string>

#include "codecs/ExifDateTaken.h"

namespace vemlo {

// "14 December 2026, 18:02".
std::string DateTakenText(const TDateTaken& date);

// The caption of the picture at path. The date is read from the start of a
// JPEG file; a file that cannot be read gets its name alone.
std::string PictureCaption(const std::filesystem::path& path);

}  // namespace vemlo

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vemlo::pictures {

// The C++ source of the program's table of pictures: the bytes of each JPEG
// file as a static array, and vemlo::EmbeddedPictures() (app/
// EmbeddedPictures.h) returning one entry of type "JPEG" per file, named
// "SRC1" for the first file, "SRC2" for the second and so on.
std::string EmbeddedPicturesSource(std::span<const std::vector<uint8_t>> jpegFiles);

}  // namespace vemlo::pictures

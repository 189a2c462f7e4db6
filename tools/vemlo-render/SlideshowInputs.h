#pragma once

#include <filesystem>
#include <vector>

namespace vemlo {

// The picture files of a slideshow's inputs, in order: a folder gives its
// pictures as the slideshow lists a folder (by name without regard to case,
// hidden files and sub-folders left out), anything else is taken as a file.
std::vector<std::filesystem::path> SlideshowFiles(const std::vector<std::filesystem::path>& inputs);

}  // namespace vemlo

/*
 * Expands each input in turn, so the order given on the command line carries over; duplicates
 * stay.
 */
#include "tools/vemlo-render/SlideshowInputs.h"

#include <system_error>

#include "codecs/PictureCodecs.h"
#include "framework/Files.h"

namespace vemlo {

std::vector<std::filesystem::path> SlideshowFiles(
    const std::vector<std::filesystem::path>& inputs) {
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::path& input : inputs) {
    std::error_code error;
    // The error code keeps this from throwing: a missing path counts as a file.
    if (!std::filesystem::is_directory(input, error)) {
      files.push_back(input);
      continue;
    }
    for (const std::string& name : ListFiles(input, PictureFileMask()))
      files.push_back(input / name);
  }
  return files;
}

}  // namespace vemlo

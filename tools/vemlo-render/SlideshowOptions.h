#pragma once

#include <string>

#include "cli/OptionReader.h"
#include "tools/vemlo-render/SlideshowSettings.h"

namespace vemlo {

// Adds --slideshow and the options that go with it, read into settings.
void AddSlideshowOptions(TOptionReader& reader, TSlideshowSettings& settings);

// The rules of a slideshow command line: true when --slideshow was given
// and everything with it makes sense (out names a .mp4, .mkv or .webm
// file); false when it was not, and none of its own options was given
// either. Raises EUsageError otherwise.
bool CheckSlideshowOptions(const TOptionReader& reader, const TSlideshowSettings& settings,
                           const std::filesystem::path& out);

}  // namespace vemlo

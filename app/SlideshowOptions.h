#pragma once

// The slideshow's command line:
//   vemlo-slideshow [--folder DIR] [--fit] [--interval SECONDS] [--help] [--version]
// Reading it needs no window, so that --help and --version work without a
// display.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace vemlo {

struct TSlideshowOptions {
  // --folder DIR: show DIR's pictures instead of the program's own folder.
  std::optional<std::filesystem::path> Folder;
  // --fit: every picture as large as fits the screen, aspect kept, centred,
  // black around.
  bool Fit = false;
  // --interval SECONDS: the pause between pictures for this run; it
  // overrides the stored setting and is never written.
  std::optional<uint32_t> IntervalMs;
};

// The longest pause --interval takes: the longest wait a timer has.
inline constexpr uint32_t LongestIntervalMs = 0x7FFFFFFF;

// Options to run with, or the exit --help, --version or a command line that
// makes no sense asks for.
using TSlideshowCommandLine = TCommandLine<TSlideshowOptions>;

// Reads the arguments after the program name.
TSlideshowCommandLine ParseSlideshowCommandLine(const std::vector<std::string>& args);

}  // namespace vemlo

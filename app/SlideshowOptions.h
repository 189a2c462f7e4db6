#pragma once

// The slideshow's command line:
//   vemlo-slideshow [--folder DIR] [--fit] [--interval SECONDS]
//                   [--window-id ID | --root] [--help] [--version]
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
  // Screensaver mode: draw into another program's X11 window, the one
  // --window-id ID names (also -window-id, decimal or 0x hex), or the root
  // window (--root, also -root). See ResolveScreensaverWindow.
  std::optional<uint64_t> WindowId;
  bool Root = false;

  bool Screensaver() const { return WindowId || Root; }
};

// The longest pause --interval takes: the longest wait a timer has.
inline constexpr uint32_t LongestIntervalMs = 0x7FFFFFFF;

// Options to run with, or the exit --help, --version or a command line that
// makes no sense asks for.
using TSlideshowCommandLine = TCommandLine<TSlideshowOptions>;

// Reads the arguments after the program name.
TSlideshowCommandLine ParseSlideshowCommandLine(const std::vector<std::string>& args);

// The screensavers' convention for the window a program is handed: the
// value of XSCREENSAVER_WINDOW (decimal or 0x hex), when it is set, is the
// window to draw into unless --window-id names one; with --root too, as the
// "virtual root" a screensaver gives its programs. Raises EUsageError for a
// value that is no window id.
void ResolveScreensaverWindow(TSlideshowOptions& options, const char* xscreensaverWindow);

}  // namespace vemlo

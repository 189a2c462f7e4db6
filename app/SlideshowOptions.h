#pragma once

// The slideshow's command line:
//   vemlo-slideshow [--folder DIR] [--fit] [--interval SECONDS] [--keys]
//                   [--shuffle [--seed K]] [--captions] [--styles LIST]
//                   [--step N] [--delay MS] [--window-id ID | --root]
//                   [--help] [--version]
// Reading it needs no window, so that --help and --version work without a
// display.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "effects/EffectTable.h"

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
  // --keys: the keyboard drives the show (next, previous, pause, quit)
  // instead of closing it; the mouse does nothing.
  bool Keys = false;
  // --shuffle: a new random order on every pass through the pictures,
  // seeded by --seed K when given, else by the clock.
  bool Shuffle = false;
  std::optional<uint64_t> Seed;
  // --captions: the picture's name and the date it was taken, in the
  // lower-left corner once its transition has ended.
  bool Captions = false;
  // --styles LIST: the styles drawn from (all 150 when empty); --step N and
  // --delay MS: the transitions' progress per frame and pause between
  // frames (the view's own when not given).
  std::vector<TShowStyle> Styles;
  std::optional<unsigned> Step;
  std::optional<unsigned> DelayMs;
  // Screensaver mode: draw into another program's X11 window, the one
  // --window-id ID names (also -window-id, decimal or 0x hex), or the root
  // window (--root, also -root). See ResolveScreensaverWindow.
  std::optional<uint64_t> WindowId;
  bool Root = false;

  bool Screensaver() const { return WindowId || Root; }
};

// The longest pause --interval takes: the longest wait a timer has.
inline constexpr uint32_t LongestIntervalMs = 0x7FFFFFFF;
// The longest pause between two frames of a transition --delay takes.
inline constexpr unsigned LongestDelayMs = 1000;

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

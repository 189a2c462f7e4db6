#include "app/SlideshowOptions.h"

#include <algorithm>

#include "cli/OptionReader.h"

namespace vemlo {
namespace {

const char* const Program = "vemlo-slideshow";

// The help's first lines.
const char* const Usage =
    "Usage: vemlo-slideshow [--folder DIR] [--fit] [--interval SECONDS] [--help] "
    "[--version]\n\n"
    "Shows pictures full-screen, one after another, each brought in by a transition.\n"
    "Any key, a mouse button or a large mouse movement ends it.\n";

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Seconds with up to three decimals ("2", "0.5", "2.25"), in milliseconds.
uint32_t ParseInterval(const std::string& text) {
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  if (!AllDigits(whole) || (point != std::string::npos && !AllDigits(decimals)))
    throw EUsageError("--interval needs a number of seconds, such as 2 or 0.5, not '" + text + "'");
  if (decimals.size() > 3)
    throw EUsageError("--interval takes at most three decimals, not '" + text + "'");
  uint64_t ms = 0;
  // Saturates far above the longest interval, so that no digit string wraps.
  for (const char c : whole)
    ms = std::min<uint64_t>(ms * 10 + uint64_t(c - '0'), uint64_t{1} << 40);
  ms *= 1000;
  uint64_t unit = 100;
  for (const char c : decimals) {
    ms += uint64_t(c - '0') * unit;
    unit /= 10;
  }
  if (ms == 0) throw EUsageError("--interval needs more than 0 seconds, not '" + text + "'");
  if (ms > LongestIntervalMs) {
    const std::string thousandths = std::to_string(LongestIntervalMs % 1000 + 1000).substr(1);
    throw EUsageError("--interval takes at most " + std::to_string(LongestIntervalMs / 1000) + "." +
                      thousandths + " seconds, not '" + text + "'");
  }
  return uint32_t(ms);
}

}  // namespace

TSlideshowCommandLine ParseSlideshowCommandLine(const std::vector<std::string>& args) {
  TSlideshowOptions o;
  TOptionReader reader(Program, std::string(Program) + " " + VEMLO_VERSION, Usage, 22);
  reader.Footer(
      "With no options the slideshow shows the pictures of the folder vemlo beside the\n"
      "program, with the pause between pictures kept in its settings.");
  reader.Text(
      "--folder",
      [&](const std::string& text) {
        if (text.empty()) throw EUsageError("--folder needs a folder name, not an empty one");
        o.Folder = text;
      },
      "DIR", "show the pictures in DIR, not the program's own");
  reader.Flag("--fit", o.Fit, "show each picture as large as fits the screen");
  reader.Text(
      "--interval", [&](const std::string& text) { o.IntervalMs = ParseInterval(text); }, "SECONDS",
      "pause SECONDS (such as 2 or 0.5) between pictures");
  return reader.Read(args, o);
}

}  // namespace vemlo

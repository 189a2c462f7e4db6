// The window a screensaver hands the slideshow, under libFuzzer: the input
// as the value of XSCREENSAVER_WINDOW (up to its first zero byte, as the
// environment holds it) and as the value of --window-id ID, -window-id ID,
// --window-id=ID and -window-id=ID. Each may refuse it with EUsageError; all four take the same
// values, as the same window, and a window id the command line names wins
// over the variable's.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/SlideshowOptions.h"
#include "fuzz/FuzzArgs.h"

namespace {

using namespace vemlo;
using vemlo::fuzz::Check;

// The variable's window, or nothing when it is refused.
std::optional<uint64_t> FromVariable(const std::string& value) {
  TSlideshowOptions options;
  options.Root = true;  // as a screensaver's virtual root
  try {
    ResolveScreensaverWindow(options, value.c_str());
  } catch (const EUsageError&) {
    return std::nullopt;
  }
  // An empty value is no value: nothing changes.
  Check(value.empty() ? !options.WindowId && options.Root : options.WindowId && !options.Root);
  return options.WindowId;
}

std::optional<uint64_t> FromCommandLine(const std::vector<std::string>& args) {
  const TSlideshowCommandLine line = ParseSlideshowCommandLine(args);
  if (!line.Options) {
    Check(line.ExitCode == UsageExitCode && !line.Err.empty());
    return std::nullopt;
  }
  Check(line.Options->WindowId.has_value());
  return line.Options->WindowId;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string value = text.c_str();  // the variable ends at a zero byte
  const std::optional<uint64_t> variable = FromVariable(value);
  if (!value.empty()) {
    Check(FromCommandLine({"-window-id=" + value}) == variable);
    Check(FromCommandLine({"--window-id=" + value}) == variable);
    // Apart, a value that starts with a dash is read as an option.
    if (value[0] != '-') {
      Check(FromCommandLine({"--window-id", value}) == variable);
      Check(FromCommandLine({"-window-id", value}) == variable);
    }
  }
  if (variable) {
    // Written back in decimal and in hex, the same window.
    Check(FromVariable(std::to_string(*variable)) == variable);
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(*variable));
    Check(FromVariable(hex) == variable);
  }
  // A window the command line names stays, whatever the variable says.
  TSlideshowCommandLine line = ParseSlideshowCommandLine({"--window-id", "7"});
  Check(line.Options.has_value());
  ResolveScreensaverWindow(*line.Options, text.c_str());
  Check(line.Options->WindowId == std::optional<uint64_t>(7));
  return 0;
}

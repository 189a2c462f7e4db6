// vemlo-slideshow's command line under libFuzzer (the input: its arguments,
// separated by zero bytes). The parser never exits: --help, --version and a
// wrong command line come back as the exit they ask for. Anything escaping
// it, a crash, a sanitizer report or a hang is a bug, and so are options
// that break the rules the parser stands for.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "app/SlideshowOptions.h"
#include "fuzz/FuzzArgs.h"

using vemlo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vemlo::TSlideshowCommandLine line =
      vemlo::ParseSlideshowCommandLine(vemlo::fuzz::ArgsOf(data, size));
  if (!line.Options) {
    // An exit: help or version on standard output, or one error.
    Check(line.ExitCode == 0 ? !line.Out.empty() && line.Err.empty()
                             : line.ExitCode == vemlo::UsageExitCode && !line.Err.empty());
    return 0;
  }
  Check(line.ExitCode == 0 && line.Out.empty() && line.Err.empty());
  const vemlo::TSlideshowOptions& o = *line.Options;
  Check(!o.Folder || !o.Folder->empty());
  Check(!o.IntervalMs || (*o.IntervalMs > 0 && *o.IntervalMs <= vemlo::LongestIntervalMs));
  Check(!o.Seed || (o.Shuffle && *o.Seed <= UINT32_MAX));
  Check(!o.Step || (*o.Step >= 1 && *o.Step <= 100));
  Check(!o.DelayMs || *o.DelayMs <= vemlo::LongestDelayMs);
  Check(!o.WindowId || (*o.WindowId > 0 && *o.WindowId <= 0xFFFFFFFF));
  Check(!(o.WindowId && o.Root) && !(o.Keys && o.Screensaver()));
  std::vector<bool> seen(vemlo::EffectCount + 1);
  for (const vemlo::TShowStyle style : o.Styles) {
    Check(style >= 1 && style <= vemlo::EffectCount && !seen[size_t(style)]);
    seen[size_t(style)] = true;
  }
  return 0;
}

// vemlo-render's command line under libFuzzer (the input: its arguments,
// separated by zero bytes), with the slideshow video's options and its list
// of styles. The parser never exits: --help, --version and a wrong command
// line come back as the exit they ask for. Anything escaping it, a crash, a
// sanitizer report or a hang is a bug, and so are options that break the
// rules the parser stands for.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "effects/EffectTable.h"
#include "fuzz/FuzzArgs.h"
#include "tools/vemlo-render/RenderOptions.h"

using vemlo::fuzz::Check;

namespace {

using TMode = vemlo::TRenderOptions::TMode;

void CheckSlideshow(const vemlo::TRenderOptions& o) {
  const vemlo::TSlideshowSettings& s = o.Slideshow;
  Check(!o.Out.empty());
  Check(s.Video.Width >= 16 && s.Video.Width <= 8192 && s.Video.Width % 2 == 0);
  Check(s.Video.Height >= 16 && s.Video.Height <= 8192 && s.Video.Height % 2 == 0);
  Check(s.Video.Fps >= 1 && s.Video.Fps <= 240 && s.Video.Crf <= 63);
  Check(std::isfinite(s.Seconds) && s.Seconds >= 0 && s.Seconds <= 86400);
  Check(std::lround(s.Seconds * s.Video.Fps) >= 1);
  Check(std::isfinite(s.TransitionSeconds) && s.TransitionSeconds >= 0 &&
        s.TransitionSeconds <= 3600);
  std::vector<bool> seen(vemlo::EffectCount + 1);
  for (const vemlo::TShowStyle style : s.Styles) {
    Check(style >= 1 && style <= vemlo::EffectCount && !seen[size_t(style)]);
    seen[size_t(style)] = true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vemlo::TRenderCommandLine line =
      vemlo::ParseRenderCommandLine(vemlo::fuzz::ArgsOf(data, size));
  if (!line.Options) {
    Check(line.ExitCode == 0 ? !line.Out.empty() && line.Err.empty()
                             : line.ExitCode == vemlo::UsageExitCode && !line.Err.empty());
    return 0;
  }
  Check(line.ExitCode == 0 && line.Out.empty() && line.Err.empty());
  const vemlo::TRenderOptions& o = *line.Options;
  Check(o.Step >= 1 && o.Step <= 100 && o.Progress >= 0 && o.Progress <= 100);
  Check(o.Delay >= 1 && o.Delay <= 60000 && o.Hold >= 1 && o.Hold <= 60000);
  switch (o.Mode) {
    case TMode::List:
      break;
    case TMode::Frame:
    case TMode::Frames:
    case TMode::Animation:
      Check(!o.From.empty() && !o.To.empty() && o.Style >= 0 && o.Style <= vemlo::EffectCount);
      Check(o.Out.empty() != o.Frames.empty());
      break;
    case TMode::Gallery:
      Check(!o.Gallery.empty() && !o.Animated && o.From.empty() == o.To.empty());
      break;
    case TMode::AnimatedGallery:
      Check(!o.Gallery.empty() && o.Animated);
      Check(o.GalleryWidth >= 8 && o.GalleryWidth <= 1024);
      Check(o.GalleryHeight >= 8 && o.GalleryHeight <= 1024);
      break;
    case TMode::Slideshow:
      CheckSlideshow(o);
      break;
  }
  return 0;
}

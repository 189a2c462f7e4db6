/*
 * Turns a run of frames into the bytes of one animation, with the format chosen by the settings
 * and hidden behind the writer interface.
 */
#include "tools/vemlo-render/AnimatedRun.h"

#include "raster/AsciiCase.h"
#include "tools/vemlo-render/GifAnimation.h"
#include "tools/vemlo-render/WebpAnimation.h"

namespace vemlo {

// Only the last extension counts, dot included: "a.gif.webp" gives Webp, and a name without an
// extension gives none.
std::optional<TAnimationKind> AnimationKindOf(const std::filesystem::path& path) {
  const std::string ext = AsciiLowered(path.extension().string());
  if (ext == ".webp") return TAnimationKind::Webp;
  if (ext == ".gif") return TAnimationKind::Gif;
  return std::nullopt;
}

std::unique_ptr<TAnimationWriter> MakeAnimationWriter(const TAnimationSettings& settings, int width,
                                                      int height) {
  if (settings.Kind == TAnimationKind::Gif)
    return std::make_unique<TGifAnimationWriter>(width, height, settings.Dither);
  return std::make_unique<TWebpAnimationWriter>(width, height, settings.Lossless);
}

// Uses the run up. Ended is asked after Next, so it speaks of the frame being added: with the
// default times, three frames last 40, 40 and 1000 ms.
std::vector<uint8_t> EncodeRun(TRunFrames& run, const TAnimationSettings& settings) {
  const std::unique_ptr<TAnimationWriter> writer =
      MakeAnimationWriter(settings, run.Frame().Width(), run.Frame().Height());
  while (run.Next()) writer->Add(run.Frame(), run.Ended() ? settings.HoldMs : settings.DelayMs);
  return writer->Finish();
}

}  // namespace vemlo

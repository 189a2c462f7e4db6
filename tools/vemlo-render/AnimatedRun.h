#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "tools/vemlo-render/AnimationWriter.h"
#include "tools/vemlo-render/Palette.h"
#include "tools/vemlo-render/RunFrames.h"

namespace vemlo {

enum class TAnimationKind { Webp, Gif };

// The animation a file name asks for by its extension (.webp or .gif, in any
// case), if any.
std::optional<TAnimationKind> AnimationKindOf(const std::filesystem::path& path);

// How a run becomes an animated picture.
struct TAnimationSettings {
  TAnimationKind Kind = TAnimationKind::Webp;
  int DelayMs = 40;                // each frame but the last: the view's default Delay
  int HoldMs = 1000;               // the last frame, before the loop starts again
  bool Lossless = false;           // WebP only
  TDither Dither = TDither::None;  // GIF only
};

std::unique_ptr<TAnimationWriter> MakeAnimationWriter(const TAnimationSettings& settings, int width,
                                                      int height);

// The bytes of the whole run as one looping animated picture.
std::vector<uint8_t> EncodeRun(TRunFrames& run, const TAnimationSettings& settings);

}  // namespace vemlo

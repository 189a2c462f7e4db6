#pragma once

#include <filesystem>
#include <vector>

#include "effects/EffectTable.h"
#include "media/VideoEncoder.h"
#include "tools/vemlo-render/Easing.h"

namespace vemlo {

// What a slideshow video is made of (vemlo-render --slideshow).
struct TSlideshowSettings {
  std::vector<std::filesystem::path> Inputs;  // folders and picture files, in order
  TVideoSettings Video;
  double Seconds = 3;              // each picture's hold
  double TransitionSeconds = 1;    // each transition
  std::vector<TShowStyle> Styles;  // drawn from at random; empty: all of 1 to 150
  TEasing Easing = TEasing::Linear;
  bool Motion = false;
  std::filesystem::path Audio;  // the sound track's file; empty: none
};

}  // namespace vemlo

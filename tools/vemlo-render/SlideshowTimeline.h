#pragma once

#include <cstdint>

#include "tools/vemlo-render/Easing.h"

namespace vemlo {

// The frames of a slideshow video of n pictures: each picture holds for
// HoldFrames = round(seconds x fps), and between two pictures a transition
// runs for TransitionFrames = round(transition-seconds x fps). In all
// n x HoldFrames + (n - 1) x TransitionFrames frames: picture 0's hold, the
// transition to picture 1, picture 1's hold, and so on.
struct TSlideshowTimeline {
  int HoldFrames = 0;
  int TransitionFrames = 0;

  static TSlideshowTimeline Of(double seconds, double transitionSeconds, int fps);
  int64_t TotalFrames(int64_t pictures) const;
};

// The progress (ComposeFrame's 1 to 99) of transition frame i, 0 to T - 1,
// of T: the eased fraction (i + 1) / (T + 1) of the transition, times 100,
// rounded, and kept within 1 to 99. So the first frame already differs from
// the old picture's hold and the last still differs from the new one's.
int TransitionProgress(int i, int frames, TEasing easing);

// The composition's step for a transition of T frames: the progress one
// frame adds, round(100 / (T + 1)), at least 1.
int TransitionStep(int frames);

}  // namespace vemlo

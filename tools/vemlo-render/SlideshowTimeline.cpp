/*
 * Turns seconds into whole frames and a transition's frame number into its progress.
 */
#include "tools/vemlo-render/SlideshowTimeline.h"

#include <algorithm>
#include <cmath>

namespace vemlo {

TSlideshowTimeline TSlideshowTimeline::Of(double seconds, double transitionSeconds, int fps) {
  return {int(std::lround(seconds * fps)), int(std::lround(transitionSeconds * fps))};
}

int64_t TSlideshowTimeline::TotalFrames(int64_t pictures) const {
  if (pictures <= 0) return 0;
  return pictures * HoldFrames + (pictures - 1) * TransitionFrames;
}

int TransitionProgress(int i, int frames, TEasing easing) {
  // Three linear frames give 25, 50 and 75.
  const double fraction = double(i + 1) / double(frames + 1);
  // With 300 linear frames the first rounds to 0 and is raised to 1.
  return std::clamp(int(std::lround(100 * Ease(easing, fraction))), 1, 99);
}

int TransitionStep(int frames) {
  return std::max(1, int(std::lround(100.0 / double(frames + 1))));
}

}  // namespace vemlo

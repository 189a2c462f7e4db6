#pragma once

#include <cstdint>

#include "effects/EffectTable.h"
#include "raster/Bitmap.h"
#include "view/FrameHistory.h"

namespace vemlo {

// The frames a view shows in one run of a transition, composed one at a
// time: the first step after the start value, up to and including the end.
// A run keeps its own state of the shared pseudo-random generator, starting
// at seed, and composes under a lock, so that runs on several threads give
// the frames each would give alone.
class TRunFrames {
 public:
  TRunFrames(const TBitmap& snapshot, const TBitmap& newPicture, TShowStyle style, int step,
             bool reverse, uint32_t seed);

  // Composes the next frame into Frame(); false when the run had ended.
  bool Next();
  const TBitmap& Frame() const { return FFrame; }
  // Whether the frame last composed is the run's last.
  bool Ended() const;
  int Progress() const { return FProgress; }

 private:
  TBitmap FSnapshot, FNewPicture, FFrame;
  TFrameHistory FHistory;  // each frame is composed from the one before
  TShowStyle FStyle;
  int FStep;
  bool FReverse;
  uint32_t FSeed;
  int FProgress;
};

}  // namespace vemlo

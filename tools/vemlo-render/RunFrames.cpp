/*
 * Steps through a transition run, lending the run's own seed to the shared RandomSeed while each
 * frame is composed.
 */
#include "tools/vemlo-render/RunFrames.h"

#include <mutex>

#include "effects/Random.h"
#include "view/FrameComposition.h"
#include "view/RunProgress.h"

namespace vemlo {
namespace {

// Guards RandomSeed, which the styles that draw at random advance.
std::mutex RandomLock;

}  // namespace

TRunFrames::TRunFrames(const TBitmap& snapshot, const TBitmap& newPicture, TShowStyle style,
                       int step, bool reverse, uint32_t seed)
    : FSnapshot(snapshot),
      FNewPicture(newPicture),
      FFrame(newPicture.Width(), newPicture.Height()),
      FStyle(style),
      FStep(step),
      FReverse(reverse),
      FSeed(seed),
      FProgress(reverse ? 100 : 0) {}

bool TRunFrames::Next() {
  if (Ended()) return false;
  FProgress = NextProgress(FProgress, FStep, FReverse);
  const std::lock_guard lock(RandomLock);
  RandomSeed = FSeed;
  ComposeFrame(FFrame, FSnapshot, FNewPicture, FStyle, FStep, FProgress, {}, &FHistory);
  // Takes the advanced seed back while the lock is still held. Without this every frame would
  // start from the same seed, and another run could overwrite the value first.
  FSeed = RandomSeed;
  return true;
}

bool TRunFrames::Ended() const {
  return RunEnded(FProgress, FReverse);
}

}  // namespace vemlo

#include "view/FrameComposition.h"

#include <stdexcept>

namespace vemlo {

void ComposeFrame(TBitmap& Frame, const TBitmap& Snapshot, TBitmap& NewImage, TShowStyle Style,
                  int Step, int Progress, const TFrameHooks& Hooks) {
  if (Style < 0 || Style > EffectCount) throw std::out_of_range("Style out of range");
  if (Progress < 0 || Progress > 100) throw std::out_of_range("Progress out of range");

  TCanvasLock imageLock(NewImage.Canvas());
  TCanvasLock frameLock(Frame.Canvas());
  {
    TCanvasLock snapshotLock(Snapshot.Canvas());
    Frame.Canvas().DrawBitmap(0, 0, Snapshot);
  }
  if (Hooks.BeforeNewFrame) Hooks.BeforeNewFrame(NewImage, Frame);

  const TRect R{0, 0, NewImage.Width(), NewImage.Height()};
  if (Progress == 100) {
    Frame.Canvas().DrawBitmap(0, 0, NewImage);
  } else if (Progress > 0) {
    if (Style == 0) {
      if (Hooks.CustomDraw) Hooks.CustomDraw(NewImage, Frame);
    } else {
      EffectTable[size_t(Style)].Proc(Frame, NewImage, R, Step, Progress);
    }
  }
  if (Hooks.AfterNewFrame) Hooks.AfterNewFrame(NewImage, Frame);
}

}  // namespace vemlo

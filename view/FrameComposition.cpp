#include "view/FrameComposition.h"

#include <stdexcept>

namespace vemlo {

void ComposeFrame(TBitmap& Frame, const TBitmap& Snapshot, TBitmap& NewImage, TShowStyle Style,
                  int Step, int Progress, const TFrameHooks& Hooks) {
  if (Style < 0 || Style > EffectCount) throw std::out_of_range("Style out of range");
  if (Progress < 0 || Progress > 100) throw std::out_of_range("Progress out of range");

  TCanvasLock imageLock(NewImage.Canvas());
  TCanvasLock frameLock(Frame.Canvas());
  const TEffect& effect = EffectTable[size_t(Style)];
  const TRect R{0, 0, NewImage.Width(), NewImage.Height()};
  // A style that can draw from the snapshot itself draws first, and the
  // snapshot then goes only where the drawing left the frame; unless a hook
  // is to see the frame holding the snapshot before the drawing.
  if ((effect.ComposeInto || (!effect.ReadsFrame && !effect.Fragmented)) && Style != 0 &&
      !Hooks.BeforeNewFrame && Progress > 0 && Progress < 100) {
    TCanvasLock snapshotLock(Snapshot.Canvas());
    TRegion drawn;
    bool composed = true;
    {
      TCoverageRecording recording(Frame.Canvas(), drawn);
      if (effect.ComposeInto)
        composed = effect.ComposeInto(Frame, Snapshot, NewImage, R, Step, Progress);
      else
        effect.Proc(Frame, NewImage, R, Step, Progress);
    }
    if (composed) {
      const TRegion rest = TRegion(Frame.BoundsRect()) - drawn;
      if (!rest.IsEmpty()) {
        TClipSelection clip(Frame.Canvas(), rest);
        Frame.Canvas().DrawBitmap(0, 0, Snapshot);
      }
      if (Hooks.AfterNewFrame) Hooks.AfterNewFrame(NewImage, Frame);
      return;
    }
  }
  {
    TCanvasLock snapshotLock(Snapshot.Canvas());
    Frame.Canvas().DrawBitmap(0, 0, Snapshot);
  }
  if (Hooks.BeforeNewFrame) Hooks.BeforeNewFrame(NewImage, Frame);

  if (Progress == 100) {
    Frame.Canvas().DrawBitmap(0, 0, NewImage);
  } else if (Progress > 0) {
    if (Style == 0) {
      if (Hooks.CustomDraw) Hooks.CustomDraw(NewImage, Frame);
    } else {
      effect.Proc(Frame, NewImage, R, Step, Progress);
    }
  }
  if (Hooks.AfterNewFrame) Hooks.AfterNewFrame(NewImage, Frame);
}

}  // namespace vemlo

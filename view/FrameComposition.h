#pragma once

#include <functional>

#include "effects/EffectTable.h"
#include "raster/Bitmap.h"
#include "view/FrameHistory.h"

namespace vemlo {

// Called with the new picture and the frame being composed.
using TFrameCallback = std::function<void(TBitmap& Picture, TBitmap& Screen)>;

// What the composition calls out to along the way; each may be empty.
struct TFrameHooks {
  TFrameCallback BeforeNewFrame;  // after the snapshot is drawn
  TFrameCallback CustomDraw;      // draws style 0 at progress 1 to 99
  TFrameCallback AfterNewFrame;   // once the frame is complete
};

// Composes one frame of a transition, as the view shows it:
// 1. locks NewImage's canvas, then Frame's, for the whole composition;
// 2. draws Snapshot into Frame at (0, 0) under the snapshot's canvas lock;
// 3. BeforeNewFrame;
// 4. at progress 100 draws NewImage whole; at 1 to 99 calls the style's
//    procedure with R = (0, 0, NewImage's width, NewImage's height), or
//    CustomDraw for style 0; at 0 the frame stays the snapshot;
// 5. AfterNewFrame; then the canvases are unlocked, also on an error.
// Frame, Snapshot and NewImage have the picture's size. Raises
// std::out_of_range for a style outside 0 to 150 or a progress outside 0 to
// 100.
//
// With a History, the frames of a run composed one after another into the
// same Frame redraw only what changes where they can; each frame comes out
// as it would without. The history records what this frame holds; hooks
// that draw on the frame rule it out (see TFrameHistory).
void ComposeFrame(TBitmap& Frame, const TBitmap& Snapshot, TBitmap& NewImage, TShowStyle Style,
                  int Step, int Progress, const TFrameHooks& Hooks = {},
                  TFrameHistory* History = nullptr);

}  // namespace vemlo

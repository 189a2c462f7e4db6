#pragma once

// The drawing steps the effect procedures share.

#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vemlo {

// Selects a clip region into a canvas for the life of a scope and removes
// clipping again when the scope ends, also on an error.
class TClipSelection {
 public:
  TClipSelection(TCanvas& canvas, const TRegion& region) : FCanvas(canvas) {
    FCanvas.SelectClipRgn(&region);
  }
  ~TClipSelection() { FCanvas.SelectClipRgn(nullptr); }
  TClipSelection(const TClipSelection&) = delete;
  TClipSelection& operator=(const TClipSelection&) = delete;

 private:
  TCanvas& FCanvas;
};

// Image drawn at (0, 0) into Display through region; no clip stays selected.
inline void DrawThroughRegion(TBitmap& Display, const TBitmap& Image, const TRegion& region) {
  TClipSelection clip(Display.Canvas(), region);
  Display.Canvas().DrawBitmap(0, 0, Image);
}

// Source of Image stretched into Dest of Display (nearest pixel; see
// TCanvas::StretchCopy for mirroring and overlap).
inline void CopyFromImage(TBitmap& Display, const TRect& Dest, const TBitmap& Image,
                          const TRect& Source) {
  Display.Canvas().StretchCopy(Dest, Image.Canvas(), Source);
}

}  // namespace vemlo

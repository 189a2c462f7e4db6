#pragma once

// The drawing steps the effect procedures share.

#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vemlo {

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

#pragma once

#include "framework/Graphics.h"
#include "raster/Canvas.h"

namespace vemlo {

// The largest rectangle with P's proportions that fits in Bounds, centred in
// it. Unless P is relatively wider than Bounds, its height is Bounds' and its
// width is scaled from it (MulDiv's rounding), so that P of Bounds'
// proportions fills Bounds whole.
TRect AspectFitRect(const TRect& P, const TRect& Bounds);

// Where the view shows a frame that sits at PictureRect (client
// coordinates, the frame's size) in a client area: unscaled at PictureRect;
// with Stretch scaled to the whole client area, and with StretchFine too to
// the largest part of it that keeps the frame's proportions.
TRect FrameShownRect(const TRect& PictureRect, const TRect& Client, bool Stretch, bool StretchFine);

// The part of Shown (from FrameShownRect) that shows R, a rectangle of a
// frame of PictureRect's size in the frame's own coordinates; cut to Shown.
TRect FrameAreaShown(const TRect& R, const TRect& PictureRect, const TRect& Shown);

// Draws Frame into Shown of Canvas: unscaled when the sizes agree, else
// stretched.
void DrawFrame(TCanvas& Canvas, const TRect& Shown, const TBitmap& Frame);

// Graphic repeated unscaled from R's top-left corner, enough times to cover
// R; the last row and column may reach beyond it. Nothing for a missing or
// empty graphic.
void TileGraphic(TCanvas& Canvas, const TRect& R, const TGraphic* Graphic);

}  // namespace vemlo

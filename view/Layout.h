#pragma once

#include "framework/Graphics.h"
#include "raster/Canvas.h"

namespace vemlo {

// The largest rectangle with P's proportions that fits in Bounds, centred in
// it. When both proportions are equal the height fills Bounds.
TRect AspectFitRect(const TRect& P, const TRect& Bounds);

// Graphic repeated unscaled from R's top-left corner, enough times to cover
// R; the last row and column may reach beyond it. Nothing for a missing or
// empty graphic.
void TileGraphic(TCanvas& Canvas, const TRect& R, const TGraphic* Graphic);

}  // namespace vemlo

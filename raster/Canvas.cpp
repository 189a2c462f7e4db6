/*
 * Fills rectangles in a bitmap within its bounds and clip region, adding what was written to the
 * coverage region if one is set. Copies held back are released before a fill changes pixels; the
 * two bitmap calls only work out rectangles for StretchCopy.
 */
#include "raster/Canvas.h"

#include <algorithm>
#include <utility>

#include "raster/Bitmap.h"

namespace vemlo {

void TCanvas::SelectClipRgn(const TRegion* region) {
  if (region)
    FClip = *region;
  else
    FClip.reset();
}

void TCanvas::ReleaseHeldCopies() {
  if (!FHeld) return;
  // FHeld is cleared before the callback runs, so drawing done by Release does not come back in
  // here. The clip is set aside meanwhile and then restored for the drawing that follows.
  THeldBackCopies* held = std::exchange(FHeld, nullptr);
  held->Released = true;
  std::optional<TRegion> clip = std::move(FClip);
  FClip.reset();
  if (held->Release) held->Release(*this);
  FClip = std::move(clip);
}

void TCanvas::FillRect(const TRect& rect) {
  ReleaseHeldCopies();
  TRect area;
  if (!IntersectRect(area, NormalizedRect(rect), FBitmap->BoundsRect())) return;
  const TPixel pixel = ColorToPixel(FBrushColor);
  const auto fill = [&](const TRect& box) {
    for (int y = box.Top; y < box.Bottom; ++y) {
      TPixel* row = FBitmap->Pixels() + size_t(y) * size_t(FBitmap->Width());
      std::fill(row + box.Left, row + box.Right, pixel);
    }
  };
  if (!FClip) {
    fill(area);
    if (FCoverage) *FCoverage |= TRegion(area);
    return;
  }
  const TRegion filled = *FClip & TRegion(area);
  filled.ForEachRect(fill);
  if (FCoverage) *FCoverage |= filled;
}

void TCanvas::DrawBitmap(int x, int y, const TBitmap& bitmap) {
  StretchCopy({x, y, x + bitmap.Width(), y + bitmap.Height()}, bitmap.Canvas(),
              bitmap.BoundsRect());
}

void TCanvas::DrawStretched(const TRect& rect, const TBitmap& bitmap) {
  StretchCopy(rect, bitmap.Canvas(), bitmap.BoundsRect());
}

}  // namespace vemlo

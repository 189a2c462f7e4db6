/*
 * Works out where a frame appears in the client area and draws it there. FrameShownRect picks the
 * target rectangle, which FrameAreaShown maps parts of the frame into and DrawFrame fills. Nothing
 * here keeps state between calls.
 */
#include "view/Layout.h"

#include <algorithm>
#include <cstdint>

#include "raster/MulDiv.h"

namespace vemlo {

// A 200 by 100 picture in 100 by 100 bounds compares 20000 with 10000, so the width fills and the
// height becomes 50, placed 25 down.
TRect AspectFitRect(const TRect& P, const TRect& Bounds) {
  const int pw = P.Width(), ph = P.Height();
  const int bw = Bounds.Width(), bh = Bounds.Height();
  int w, h;
  // bh / ph > bw / pw, compared without dividing.
  if (int64_t(bh) * pw > int64_t(bw) * ph) {
    w = bw;
    h = MulDiv(ph, bw, pw);
  } else {
    w = MulDiv(pw, bh, ph);
    h = bh;
  }
  TRect r{0, 0, w, h};
  OffsetRect(r, Bounds.Left + (bw - w) / 2, Bounds.Top + (bh - h) / 2);
  return r;
}

TRect FrameShownRect(const TRect& PictureRect, const TRect& Client, bool Stretch,
                     bool StretchFine) {
  if (!Stretch) return PictureRect;
  return StretchFine ? AspectFitRect(PictureRect, Client) : Client;
}

TRect FrameAreaShown(const TRect& R, const TRect& PictureRect, const TRect& Shown) {
  const int pw = PictureRect.Width(), ph = PictureRect.Height();
  const int sw = Shown.Width(), sh = Shown.Height();
  // Each edge is scaled by itself, so areas that touch in the frame still touch once shown.
  const TRect area{Shown.Left + MulDiv(R.Left, sw, pw), Shown.Top + MulDiv(R.Top, sh, ph),
                   Shown.Left + MulDiv(R.Right, sw, pw), Shown.Top + MulDiv(R.Bottom, sh, ph)};
  return {std::max(area.Left, Shown.Left), std::max(area.Top, Shown.Top),
          std::min(area.Right, Shown.Right), std::min(area.Bottom, Shown.Bottom)};
}

void DrawFrame(TCanvas& Canvas, const TRect& Shown, const TBitmap& Frame) {
  if (Shown.Width() == Frame.Width() && Shown.Height() == Frame.Height())
    Canvas.DrawBitmap(Shown.Left, Shown.Top, Frame);
  else
    Canvas.DrawStretched(Shown, Frame);
}

void TileGraphic(TCanvas& Canvas, const TRect& R, const TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  const int w = Graphic->Width(), h = Graphic->Height();
  // The extra tile covers the remainder: width 100 with 30-wide tiles needs 4 columns, while at 90
  // the fourth starts at R's right edge.
  const int rows = R.Height() / h + 1;
  const int columns = R.Width() / w + 1;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      const int x = R.Left + j * w, y = R.Top + i * h;
      Graphic->Draw(Canvas, {x, y, x + w, y + h});
    }
}

}  // namespace vemlo

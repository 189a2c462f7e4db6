#include "app/SlideshowView.h"

namespace vemlo {

void TSlideshowView::SetCaptionText(const std::string& text) {
  if (text == FCaption) return;
  if (!text.empty()) KeepSurfaceApart();
  FCaption = text;
  if (!Running()) Invalidate();
}

void TSlideshowView::SetNote(const std::string& text) {
  if (text == FNote) return;
  if (!text.empty()) KeepSurfaceApart();
  FNote = text;
  Invalidate();
}

// The part of the client area inside the window: a picture larger than the
// screen runs off its edges, and the corners that count are the screen's.
TRect TSlideshowView::ShownArea() const {
  TRect area = ClientRect();
  if (const TWinControl* parent = Parent()) {
    TRect window = parent->ClientRect();
    OffsetRect(window, -Left(), -Top());
    TRect shown;
    if (!IntersectRect(shown, area, window)) return {};
    area = shown;
  }
  return area;
}

int TSlideshowView::TextHeight() const {
  return TTextBand::TextHeightFor(Parent() ? Parent()->ClientHeight() : ClientHeight());
}

TRect TSlideshowView::CaptionRect() {
  if (Running()) return {};
  return FBand.Place(FCaption, TextHeight(), ShownArea(), TBandCorner::LowerLeft);
}

TRect TSlideshowView::NoteRect() {
  return FBand.Place(FNote, TextHeight(), ShownArea(), TBandCorner::UpperLeft);
}

void TSlideshowView::Paint() {
  TTransitionView::Paint();
  DrawBand(CaptionRect(), FCaption);
  DrawBand(NoteRect(), FNote);
}

// The band goes through a bitmap of its own so that drawing it onto the
// surface keeps to the area being painted (the canvas's clip).
void TSlideshowView::DrawBand(const TRect& band, const std::string& text) {
  if (IsRectEmpty(band)) return;
  TBitmap piece(band.Width(), band.Height());
  piece.Canvas().StretchCopy(piece.BoundsRect(), Canvas(), band);
  FBand.Draw(piece, piece.BoundsRect(), text, TextHeight());
  Canvas().DrawBitmap(band.Left, band.Top, piece);
}

void TSlideshowView::DoStart(TBitmap* Picture, TBitmap* Screen) {
  // The first frame covers the picture's area; the caption may lie outside.
  if (!FCaption.empty()) Invalidate();
  TTransitionView::DoStart(Picture, Screen);
}

void TSlideshowView::DoStop() {
  if (!FCaption.empty()) Invalidate();
  TTransitionView::DoStop();
}

}  // namespace vemlo

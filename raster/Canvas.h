#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "raster/Pixel.h"
#include "raster/Rect.h"
#include "raster/Region.h"

namespace vemlo {

class TBitmap;
class TCanvas;

// Copies of one bitmap onto a canvas in place (each pixel from the source
// pixel of the same coordinates), held back: while a canvas holds them back
// (TCanvas::HoldBackCopies), such a copy adds the pixels it would write to
// Region and writes nothing. Any other drawing first ends the holding back:
// the canvas calls Release once, with no clip region selected, and then
// draws as usual. Release is to draw what was held back; until it is called
// the caller may put the pixels of Region in place itself, in any way and
// order it likes, since every one of them comes from Source unchanged.
struct THeldBackCopies {
  const TBitmap* Source = nullptr;
  TRegion Region;
  std::function<void(TCanvas&)> Release;
  bool Released = false;
};

// The drawing surface of one bitmap. Every drawing operation is limited to the
// bitmap and, when one is selected, to the clip region; pixels outside both
// are never touched.
//
// The canvas lock is recursive. The thread that composes a frame holds the
// locks of the canvases it draws on and reads from, so that a painter taking
// the same lock never sees half a frame.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap) : FBitmap(&bitmap) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBitmap& Bitmap() { return *FBitmap; }
  const TBitmap& Bitmap() const { return *FBitmap; }

  void Lock() const { FLock.lock(); }
  void Unlock() const { FLock.unlock(); }
  bool TryLock() const { return FLock.try_lock(); }

  // Selects a copy of region as the clip region; nullptr removes clipping.
  void SelectClipRgn(const TRegion* region);
  const std::optional<TRegion>& ClipRegion() const { return FClip; }

  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor c) { FBrushColor = c; }

  // Fills rect with the brush colour.
  void FillRect(const TRect& rect);

  // The whole bitmap, unscaled, top-left at (x, y).
  void DrawBitmap(int x, int y, const TBitmap& bitmap);

  // Copies source of the source canvas into dest, nearest pixel: each
  // destination pixel takes the source pixel under its centre. A negative
  // width or height of dest mirrors on that axis; an extent of -n at x covers
  // x - n + 1 to x. An empty source or dest draws nothing, and so does a
  // destination pixel whose source pixel lies outside the source bitmap.
  // Source and destination may be this canvas and overlap: the result is that
  // of copying from the unchanged source.
  void StretchCopy(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

  // While a region is given, every pixel FillRect, DrawBitmap, DrawStretched
  // and StretchCopy write is added to it (bitmap coordinates); nullptr stops
  // that. So a caller can fill in afterwards only what a drawing left.
  void RecordCoverage(TRegion* region) { FCoverage = region; }
  // For a drawing that writes the bitmap's pixels directly, before it writes
  // them: adds rect to the region being recorded, if any, and ends any
  // holding back of copies.
  void NoteDrawn(const TRect& rect) {
    ReleaseHeldCopies();
    if (FCoverage) *FCoverage |= TRegion(rect);
  }
  void NoteDrawn(const TRegion& region) {
    ReleaseHeldCopies();
    if (FCoverage) *FCoverage |= region;
  }
  // While copies is given, copies of copies->Source in place are held back
  // (THeldBackCopies); nullptr stops that without releasing them.
  void HoldBackCopies(THeldBackCopies* copies) { FHeld = copies; }

  // The whole bitmap scaled into rect, as StretchCopy.
  void DrawStretched(const TRect& rect, const TBitmap& bitmap);

 private:
  TBitmap* FBitmap;
  mutable std::recursive_mutex FLock;
  std::optional<TRegion> FClip;
  TRegion* FCoverage = nullptr;
  THeldBackCopies* FHeld = nullptr;
  TColor FBrushColor = clWhite;

  // Ends holding back copies, if the canvas does, before another drawing.
  void ReleaseHeldCopies();

  friend class TBitmap;
};

// Holds a canvas lock for the life of a scope.
class TCanvasLock {
 public:
  explicit TCanvasLock(const TCanvas& canvas) : FCanvas(canvas) { FCanvas.Lock(); }
  ~TCanvasLock() { FCanvas.Unlock(); }
  TCanvasLock(const TCanvasLock&) = delete;
  TCanvasLock& operator=(const TCanvasLock&) = delete;

 private:
  const TCanvas& FCanvas;
};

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

// Records what a canvas writes into region for the life of a scope
// (RecordCoverage), and stops when the scope ends, also on an error.
class TCoverageRecording {
 public:
  TCoverageRecording(TCanvas& canvas, TRegion& region) : FCanvas(canvas) {
    FCanvas.RecordCoverage(&region);
  }
  ~TCoverageRecording() { FCanvas.RecordCoverage(nullptr); }
  TCoverageRecording(const TCoverageRecording&) = delete;
  TCoverageRecording& operator=(const TCoverageRecording&) = delete;

 private:
  TCanvas& FCanvas;
};

// Holds back copies on a canvas for the life of a scope (HoldBackCopies),
// and stops, without releasing them, when the scope ends, also on an error.
class THoldingBack {
 public:
  THoldingBack(TCanvas& canvas, THeldBackCopies& copies) : FCanvas(canvas) {
    FCanvas.HoldBackCopies(&copies);
  }
  ~THoldingBack() { FCanvas.HoldBackCopies(nullptr); }
  THoldingBack(const THoldingBack&) = delete;
  THoldingBack& operator=(const THoldingBack&) = delete;

 private:
  TCanvas& FCanvas;
};

}  // namespace vemlo

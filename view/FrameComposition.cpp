#include "view/FrameComposition.h"

#include <optional>
#include <stdexcept>

#include "raster/RectsMerge.h"
#include "raster/RegionMerge.h"
#include "raster/RegionUpdate.h"

namespace vemlo {

namespace {

// Snapshot into every pixel of Frame within area that drawn leaves.
void FillAround(TBitmap& Frame, const TBitmap& Snapshot, const TRegion& drawn, TRegion area) {
  area -= drawn;
  if (area.IsEmpty()) return;
  TClipSelection clip(Frame.Canvas(), area);
  Frame.Canvas().DrawBitmap(0, 0, Snapshot);
}
void FillAround(TBitmap& Frame, const TBitmap& Snapshot, const TRegion& drawn) {
  FillAround(Frame, Snapshot, drawn, TRegion(Frame.BoundsRect()));
}

bool OfOneSize(const TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& NewImage) {
  return Snapshot.Width() == Frame.Width() && Snapshot.Height() == Frame.Height() &&
         NewImage.Width() == Frame.Width() && NewImage.Height() == Frame.Height();
}

// True when the region's rows are cut into many pieces: more rectangles
// than twice its bands.
bool ManyPiecesPerRow(const TRegion& region) {
  int rects = 0, bands = 0, top = 0, bottom = 0;
  region.ForEachRect([&](const TRect& r) {
    ++rects;
    if (bands == 0 || r.Top != top || r.Bottom != bottom) ++bands;
    top = r.Top;
    bottom = r.Bottom;
  });
  return rects > 2 * bands;
}

// What the frame held before this composition, and where to record what it
// holds after.
struct TPrevious {
  std::optional<TFrameHistory::TState> State;
  TFrameHistory* History = nullptr;

  void Remember(const TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& NewImage,
                TRegion changed, bool newImageInside) {
    if (History)
      History->Remember(Frame, Snapshot, NewImage, {std::move(changed), {}, newImageInside});
  }

  // Whether the frame is known to hold the new picture merged into the
  // snapshot through the union of rectangles alone.
  bool MergedThroughPieces() const {
    return State && State->NewImageInside && State->Changed.IsEmpty();
  }
};

// Snapshot into every pixel of Frame that drawn leaves, where the frame may
// not hold it already; the frame is then known to be the snapshot outside
// drawn.
void FillAroundSince(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& NewImage,
                     TRegion drawn, TPrevious& previous) {
  if (previous.State)
    FillAround(Frame, Snapshot, drawn, std::move(*previous.State).Area());
  else
    FillAround(Frame, Snapshot, drawn);
  previous.Remember(Frame, Snapshot, NewImage, std::move(drawn), false);
}

// The new picture drawn in place, held back until the procedure has drawn
// everything: when that was all it drew, the frame is the two pictures
// merged through the region it covers, each pixel written once; or, when
// the frame was such a merge already, only the pixels that change.
void ComposeHoldingBack(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& NewImage,
                        const TEffect& effect, const TRect& R, int Step, int Progress,
                        TPrevious& previous) {
  TCanvas& canvas = Frame.Canvas();
  TRegion drawn;
  THeldBackCopies held;
  held.Source = &NewImage;
  bool snapshotUnder = false;
  const auto drawHeld = [&](TCanvas& c) {
    // A fragmented drawing goes over the whole snapshot: filling around
    // its many pieces afterwards costs more.
    if (effect.Fragmented) {
      c.DrawBitmap(0, 0, Snapshot);
      snapshotUnder = true;
    }
    TClipSelection clip(c, held.Region);
    c.DrawBitmap(0, 0, NewImage);
  };
  held.Release = drawHeld;
  {
    // A fragmented drawing's pieces are not recorded: costly to gather,
    // and the snapshot goes under them whole anyway.
    std::optional<TCoverageRecording> recording;
    if (!effect.Fragmented) recording.emplace(canvas, drawn);
    THoldingBack holding(canvas, held);
    effect.Proc(Frame, NewImage, R, Step, Progress);
  }
  if (!held.Released) {
    if (previous.State && previous.State->NewImageInside) {
      UpdateThroughRegions(Frame, Snapshot, NewImage, std::move(*previous.State).Area(),
                           held.Region);
    } else if (effect.Fragmented || ManyPiecesPerRow(held.Region)) {
      // Filling around many pieces, or drawing them over the whole
      // snapshot, costs more than choosing each pixel of the two pictures
      // in one pass.
      MergeThroughRegion(Frame, Snapshot, NewImage, held.Region);
    } else {
      drawHeld(canvas);
      FillAround(Frame, Snapshot, drawn);
    }
    previous.Remember(Frame, Snapshot, NewImage, std::move(held.Region), true);
    return;
  }
  // Under a fragmented drawing the snapshot went whole, and what was drawn
  // is not recorded: the frame is composed, but not known.
  if (!snapshotUnder) FillAroundSince(Frame, Snapshot, NewImage, std::move(drawn), previous);
}

// The frame of a style that gives its pieces: the two pictures merged
// through them, or only where they differ from the frame before's.
void ComposeThroughPieces(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& NewImage,
                          const TEffect& effect, const TRect& R, int Step, int Progress,
                          TPrevious& previous) {
  std::vector<TRect> pieces;
  effect.Pieces(R, Step, Progress, pieces);
  if (previous.MergedThroughPieces())
    UpdateThroughRects(Frame, Snapshot, NewImage, previous.State->Pieces, pieces);
  else
    MergeThroughRects(Frame, Snapshot, NewImage, pieces);
  if (previous.History)
    previous.History->Remember(Frame, Snapshot, NewImage, {TRegion(), std::move(pieces), true});
}

// Composes Frame drawing first, the snapshot then only where the drawing
// left the frame. False, with nothing drawn, when the frame is to be
// composed by copying the snapshot first.
bool DrawFirst(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& NewImage,
               const TEffect& effect, const TRect& R, int Step, int Progress, TPrevious& previous) {
  if (effect.Pieces && OfOneSize(Frame, Snapshot, NewImage)) {
    ComposeThroughPieces(Frame, Snapshot, NewImage, effect, R, Step, Progress, previous);
    return true;
  }
  TRegion drawn;
  if (effect.ComposeInto) {
    {
      TCoverageRecording recording(Frame.Canvas(), drawn);
      if (!effect.ComposeInto(Frame, Snapshot, NewImage, R, Step, Progress)) return false;
    }
    FillAroundSince(Frame, Snapshot, NewImage, std::move(drawn), previous);
    return true;
  }
  if (OfOneSize(Frame, Snapshot, NewImage)) {
    ComposeHoldingBack(Frame, Snapshot, NewImage, effect, R, Step, Progress, previous);
    return true;
  }
  if (effect.Fragmented) return false;
  {
    TCoverageRecording recording(Frame.Canvas(), drawn);
    effect.Proc(Frame, NewImage, R, Step, Progress);
  }
  FillAroundSince(Frame, Snapshot, NewImage, std::move(drawn), previous);
  return true;
}

}  // namespace

void ComposeFrame(TBitmap& Frame, const TBitmap& Snapshot, TBitmap& NewImage, TShowStyle Style,
                  int Step, int Progress, const TFrameHooks& Hooks, TFrameHistory* History) {
  if (Style < 0 || Style > EffectCount) throw std::out_of_range("Style out of range");
  if (Progress < 0 || Progress > 100) throw std::out_of_range("Progress out of range");
  // The history follows frames of the pictures' own size, three bitmaps
  // apart.
  TPrevious previous;
  if (History) {
    if (OfOneSize(Frame, Snapshot, NewImage) && &Frame != &Snapshot && &Frame != &NewImage) {
      previous.State = History->Take(Frame, Snapshot, NewImage);
      previous.History = History;
    } else {
      History->Forget();
    }
  }

  TCanvasLock imageLock(NewImage.Canvas());
  TCanvasLock frameLock(Frame.Canvas());
  const TEffect& effect = EffectTable[size_t(Style)];
  const TRect R{0, 0, NewImage.Width(), NewImage.Height()};
  // A style that does not read the frame, or composes from the snapshot
  // itself, draws first; unless a hook is to see the frame holding the
  // snapshot before the drawing.
  if ((effect.ComposeInto || !effect.ReadsFrame) && Style != 0 && !Hooks.BeforeNewFrame &&
      Progress > 0 && Progress < 100) {
    TCanvasLock snapshotLock(Snapshot.Canvas());
    if (DrawFirst(Frame, Snapshot, NewImage, effect, R, Step, Progress, previous)) {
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

#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vemlo {

// What a frame holds after ComposeFrame, so that the next frame of the same
// run redraws only what it must: the area outside which the frame is the
// snapshot, and whether inside it the frame is the new picture, as it is
// for most styles' frames, a merge of the two pictures through a region.
// ComposeFrame keeps it; a composition that cannot say, or fails, leaves it
// empty.
//
// The pictures are known by their pixel memory and size. Its owner forgets
// it (Forget) whenever the frame or either picture changes other than by
// ComposeFrame with this history: a new run, pictures drawn anew into the
// same bitmaps, a hook that draws on the frame.
class TFrameHistory {
 public:
  struct TState {
    // Outside Changed and the union of Pieces the frame is the snapshot;
    TRegion Changed;
    std::vector<TRect> Pieces;
    bool NewImageInside = false;  // and inside them the new picture

    // That area as one region.
    TRegion Area() && {
      if (!Pieces.empty()) Changed |= TRegion::FromRectsBySweep(Pieces);
      return std::move(Changed);
    }
  };

  void Forget() { *this = TFrameHistory(); }

  // What Frame holds, when it is known for these pictures; the history is
  // empty afterwards either way.
  std::optional<TState> Take(const TBitmap& Frame, const TBitmap& Snapshot,
                             const TBitmap& NewImage) {
    std::optional<TState> state;
    if (FKnown && FFrame == TKey(Frame) && FSnapshot == TKey(Snapshot) &&
        FNewImage == TKey(NewImage))
      state = std::move(FState);
    Forget();
    return state;
  }

  void Remember(const TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& NewImage,
                TState state) {
    FFrame = TKey(Frame);
    FSnapshot = TKey(Snapshot);
    FNewImage = TKey(NewImage);
    FState = std::move(state);
    FKnown = true;
  }

 private:
  struct TKey {
    const TPixel* Pixels = nullptr;
    int Width = 0, Height = 0;
    TKey() = default;
    explicit TKey(const TBitmap& b) : Pixels(b.Pixels()), Width(b.Width()), Height(b.Height()) {}
    bool operator==(const TKey&) const = default;
  };

  bool FKnown = false;
  TKey FFrame, FSnapshot, FNewImage;
  TState FState;
};

}  // namespace vemlo

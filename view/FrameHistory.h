#pragma once

#include <optional>
#include <utility>

#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vemlo {

// What a frame holds after ComposeFrame, so that the next frame of the same
// run can redraw only the pixels that change: when the frame is the
// snapshot with the new picture drawn through a region, which most styles'
// frames are, the pictures and that region. ComposeFrame keeps it; every
// other composition, an error included, leaves it empty.
//
// The pictures are known by their pixel memory and size. Its owner forgets
// it (Forget) whenever the frame or either picture changes other than by
// ComposeFrame with this history: a new run, pictures drawn anew into the
// same bitmaps, a hook that draws on the frame.
class TFrameHistory {
 public:
  void Forget() { *this = TFrameHistory(); }

  // The region through which Frame holds NewImage over Snapshot, when it
  // is known; the history is empty afterwards either way.
  std::optional<TRegion> Take(const TBitmap& Frame, const TBitmap& Snapshot,
                              const TBitmap& NewImage) {
    std::optional<TRegion> inside;
    if (FKnown && FFrame == TKey(Frame) && FSnapshot == TKey(Snapshot) &&
        FNewImage == TKey(NewImage))
      inside = std::move(FInside);
    Forget();
    return inside;
  }

  void Remember(const TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& NewImage,
                TRegion Inside) {
    FFrame = TKey(Frame);
    FSnapshot = TKey(Snapshot);
    FNewImage = TKey(NewImage);
    FInside = std::move(Inside);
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
  TRegion FInside;
};

}  // namespace vemlo

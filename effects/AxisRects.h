#pragma once

// Rectangles in the terms of a pass. The families whose passes work the same
// way across the width and down the height (bars, shreds, speckles) write
// each rectangle in the pass's own terms: "along" is the way its bands grow
// (x for a horizontal pass, y for a vertical one), "across" the way the
// bands are stacked.

#include <algorithm>
#include <vector>

#include "raster/Region.h"

namespace vemlo {

enum class TAxis { Horizontal, Vertical };

// The rectangle spanning along0 to along1 and across0 to across1 of a pass
// on axis, in picture terms; the edges are kept as given.
inline TRect AxisRect(TAxis axis, int along0, int across0, int along1, int across1) {
  return axis == TAxis::Horizontal ? TRect{along0, across0, along1, across1}
                                   : TRect{across0, along0, across1, along1};
}

// Adds the rectangle of a pass to rects, its edges in order: one given with
// its edges the wrong way round covers the same pixels as with them swapped.
inline void Add(std::vector<TRect>& rects, TAxis axis, int along0, int across0, int along1,
                int across1) {
  rects.push_back(NormalizedRect(AxisRect(axis, along0, across0, along1, across1)));
}

// Rectangles collected for one region and merged once. A rectangle given
// with its edges the wrong way round covers the same pixels as with them
// swapped.
class TAxisRects {
 public:
  void Add(TAxis axis, int along0, int across0, int along1, int across1) {
    vemlo::Add(FRects, axis, along0, across0, along1, across1);
  }

  void Reserve(int count) { FRects.reserve(size_t(std::max(count, 0))); }

  TRegion Region() const { return TRegion::FromRects(FRects); }

 private:
  std::vector<TRect> FRects;
};

}  // namespace vemlo

#pragma once

// Rectangles collected for one region and merged once. The families whose
// passes work the same way across the width and down the height (bars,
// shreds) write each rectangle in the pass's own terms: "along" is the way
// its bands grow (x for a horizontal pass, y for a vertical one), "across"
// the way the bands are stacked.

#include <algorithm>
#include <vector>

#include "raster/Region.h"

namespace vemlo {

class TAxisRects {
 public:
  enum TAxis { Horizontal, Vertical };

  void Add(TAxis axis, int along0, int across0, int along1, int across1) {
    const TRect r = axis == Horizontal ? TRect{along0, across0, along1, across1}
                                       : TRect{across0, along0, across1, along1};
    FRects.push_back(NormalizedRect(r));
  }

  void Reserve(int count) { FRects.reserve(size_t(std::max(count, 0))); }

  TRegion Region() const { return TRegion::FromRects(FRects); }

 private:
  std::vector<TRect> FRects;
};

}  // namespace vemlo

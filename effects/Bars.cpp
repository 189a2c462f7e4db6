#include "effects/Bars.h"

#include <algorithm>
#include <vector>

#include "effects/AxisRects.h"
#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"

namespace vemlo {
namespace {

// A pass reads its kind in row terms: for the columns the right edge is the
// bottom one and the left edge the top one, and the codes line up.
static_assert(int(TColumnBars::FromBottom) == int(TRowBars::FromRight) &&
              int(TColumnBars::FromTop) == int(TRowBars::FromLeft) &&
              int(TColumnBars::FromTopAndBottom) == int(TRowBars::FromBothSides) &&
              int(TColumnBars::TopThenBottom) == int(TRowBars::LeftThenRight) &&
              int(TColumnBars::BottomThenTop) == int(TRowBars::RightThenLeft));
// The cast keeps the number, so the two enums must stay in step; the assertion above checks the
// five moving kinds. None is 0 in both and stays None, and a code outside the enum passes through
// unchanged for AddBars to reject.
TRowBars InRowTerms(TColumnBars kind) {
  return TRowBars(int(kind));
}

// One pass of the comb. extent is how far the bars have travelled along a
// side of length along; the bands are stacked over a side of length across.
void AddBars(TAxisRects& comb, TAxis axis, int extent, int along, int across, int snapMargin,
             TRowBars kind) {
  using enum TRowBars;
  // The range test relies on FromRight having the lowest moving code and RightThenLeft the
  // highest. None falls below it, which is how a caller switches one axis off, whatever its extent
  // and margin.
  if (kind < FromRight || kind > RightThenLeft) return;
  int E = extent;
  // An extent equal to the side still belongs to this phase, with the first set exactly whole.
  // With a side of 100 and a margin of 5, an extent of 95 stays as it is and 96 becomes 100. A
  // margin of 0 never snaps, and a side shorter than the margin is whole from extent 0.
  if (E <= along) {
    // First phase. The snap makes the first set whole once it is less than
    // the margin short of the far edge.
    if (along < E + snapMargin) E = along;
    // Steps over the first set's bands. For across = 20 it visits 0, 10 and 20, the last band
    // lying wholly past the edge.
    for (int i = 0; i < across + 5; i += 10) {
      if (kind == FromRight || kind == RightThenLeft) comb.Add(axis, along - E, i, along, i + 5);
      if (kind == FromLeft || kind == LeftThenRight) comb.Add(axis, 0, i, E, i + 5);
      if (kind == FromBothSides) {
        // The two sets lie in neighbouring bands, so they pass each other without overlapping and
        // together fill the side once E reaches along.
        comb.Add(axis, 0, i + 5, E, i + 10);
        comb.Add(axis, along - E, i, along, i + 5);
      }
    }
  } else {
    // Second phase: the first set is whole, the second set has travelled
    // E - along from its own edge.
    for (int i = 5; i < across + 5; i += 10) {
      // Here i is the start of a second-set band, so its first-set neighbour begins 5 earlier. For
      // across = 20, i takes 5 and 15, and the four bands fill 0 to 20 exactly.
      comb.Add(axis, 0, i - 5, along, i);
      // With along = 100 and E = 130 the second set has travelled 30: from the far edge it covers
      // 70 to 100, from the near edge 0 to 30. At E = 200 both forms span the whole side.
      // FromBothSides matches neither test, so its extent should not exceed the side.
      if (kind == FromRight || kind == LeftThenRight)
        comb.Add(axis, 2 * along - E, i, along, i + 5);
      if (kind == FromLeft || kind == RightThenLeft) comb.Add(axis, 0, i, E - along, i + 5);
    }
  }
}

}  // namespace

TRegion CreateBarsRegion(int horizontalExtent, int verticalExtent, int W, int H, int snapMargin,
                         TRowBars rows, TColumnBars columns) {
  TAxisRects comb;
  // A side of 20 gives 25 / 10 + 1 = 3 steps in the first phase, and FromBothSides adds two
  // rectangles at each.
  comb.Reserve(2 * ((W + 5) / 10 + (H + 5) / 10 + 2));  // the most bands both passes can build
  AddBars(comb, TAxis::Horizontal, horizontalExtent, W, H, snapMargin, rows);
  // The sides trade places here: column bars travel along H and are stacked across W.
  AddBars(comb, TAxis::Vertical, verticalExtent, H, W, snapMargin, InRowTerms(columns));
  return comb.Region();
}

void DrawBars(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress,
              const TBarsPlan& plan) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image,
                    CreateBarsRegion(plan.Speed * X, plan.Speed * Y, W, H, plan.Snaps ? S : 0,
                                     plan.Rows, plan.Columns));
}

// Only where a bar from the right or bottom crosses one from the left or top.
void CrissCrossRevealFromBottomLeftTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                            int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TRegion region =
      CreateBarsRegion(2 * X, 2 * Y, W, H, S, TRowBars::FromRight, TColumnBars::FromBottom);
  // Intersecting keeps only pixels in both combs. On a 100 by 100 picture with X = Y = 20 and a
  // small margin, the extents are 40, so right-hand rows meet top columns in the top right corner
  // and left-hand rows meet bottom columns in the bottom left. Opposing bars in the same band
  // start to overlap once the extent passes half the side.
  region &= CreateBarsRegion(2 * X, 2 * Y, W, H, S, TRowBars::FromLeft, TColumnBars::FromTop);
  DrawThroughRegion(Display, Image, region);
}

}  // namespace vemlo

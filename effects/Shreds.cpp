#include "effects/Shreds.h"

#include <algorithm>
#include <vector>

#include "effects/AxisRects.h"
#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"
#include "effects/Random.h"

namespace vemlo {
namespace {

// r1 - r2 of two successive draws, in that order.
int Jitter(int J) {
  // The draws are separate statements because C++ leaves open which operand of a minus is
  // evaluated first; in one expression r1 and r2 could trade places and flip the sign. With J =
  // 100 the result lies between -99 and 99.
  const int r1 = RandomInt(J);
  const int r2 = RandomInt(J);
  return r1 - r2;
}

// A pass reads its kind in horizontal terms: for the vertical bands the
// right edge is the bottom one, the left edge the top one and the vertical
// middle line the horizon.
static_assert(int(TVerticalShreds::FromBottom) == int(THorizontalShreds::FromRight) &&
              int(TVerticalShreds::FromTop) == int(THorizontalShreds::FromLeft) &&
              int(TVerticalShreds::FromHorizon) == int(THorizontalShreds::OutFromMiddle) &&
              int(TVerticalShreds::InToHorizon) == int(THorizontalShreds::InToMiddle));
// The cast keeps the code as it is, so an unlisted code still reaches the default branch of
// AddShreds, and None, 0 in both enums, still skips the pass.
THorizontalShreds InHorizontalTerms(TVerticalShreds kind) {
  return THorizontalShreds(int(kind));
}

// One pass. extent is how far the bands have grown along a side of length
// along; they are stacked over a side of length across. A jitter larger than
// the extent turns a piece around its anchor: outside the picture for an
// edge, across the middle line for OutFromMiddle.
void AddShreds(std::vector<TRect>& shreds, TAxis axis, int extent, int along, int across,
               THorizontalShreds kind) {
  // Without this return None would fall into the default branch below and act as InToMiddle. The
  // extent of a skipped pass is never used, so callers may pass any value for it.
  if (kind == THorizontalShreds::None) return;
  const int E = extent;
  const int L = along;
  // At L = 700 and E = 350 the bound is 100, so an end moves by up to 99 pixels. From E = L on it
  // is 0, yet Jitter is still called, which keeps the number of draws per band the same over the
  // whole run.
  const int J = E < L ? L / 7 : 0;
  // With across = 23 the bands are 8 thick and start at 0, 5, 10, 15 and 20; each overlaps the
  // next by 3, and the last ends at 28, past the side.
  const int thickness = 5 + across % 5;
  for (int a = 0; a < across; a += 5) {
    const int b = a + thickness;
    switch (kind) {
      case THorizontalShreds::FromRight:
        // A positive jitter shortens a band from the right but lengthens one from the left: L =
        // 700, E = 350 and a jitter of 60 give 410 to 700 here and 0 to 410 in the next case.
        Add(shreds, axis, L - E + Jitter(J), a, L, b);
        break;
      case THorizontalShreds::FromLeft:
        Add(shreds, axis, 0, a, E + Jitter(J), b);
        break;
      case THorizontalShreds::OutFromMiddle:
        // Each half draws its own jitter, the half before the middle first, and the division
        // halves the jitter too: L = 700, E = 350 and jitters of 60 and -20 give 205 to 350 and
        // 350 to 515.
        Add(shreds, axis, (L - E + Jitter(J)) / 2, a, L / 2, b);
        Add(shreds, axis, L / 2, a, (L + E + Jitter(J)) / 2, b);
        break;
      default:  // InToMiddle, and any code outside 0 to 3
        // The piece at the far edge draws first here, the reverse of OutFromMiddle. The same
        // numbers give 495 to 700 and 0 to 165.
        Add(shreds, axis, L - (E + Jitter(J)) / 2, a, L, b);
        Add(shreds, axis, 0, a, (E + Jitter(J)) / 2, b);
        break;
    }
  }
}

}  // namespace

void CollectShreds(std::vector<TRect>& shreds, int horizontalExtent, int verticalExtent, int W,
                   int H, THorizontalShreds horizontal, TVerticalShreds vertical) {
  shreds.clear();
  // A pass over a side of n pixels has at most n / 5 + 1 bands of up to two pieces: W = 23 and H =
  // 12 give 5 and 3 bands, so at most 16 rectangles. The max keeps a negative sum from becoming a
  // huge size_t.
  shreds.reserve(size_t(std::max(2 * (W / 5 + H / 5 + 2), 0)));  // the most both passes build
  AddShreds(shreds, TAxis::Horizontal, horizontalExtent, W, H, horizontal);
  // The sides trade places: vertical bands grow along H and are stacked across W, so their jitter
  // bound comes from H and their thickness from W.
  AddShreds(shreds, TAxis::Vertical, verticalExtent, H, W, InHorizontalTerms(vertical));
}

TRegion CreateShredRegion(int horizontalExtent, int verticalExtent, int W, int H,
                          THorizontalShreds horizontal, TVerticalShreds vertical) {
  std::vector<TRect> shreds;
  CollectShreds(shreds, horizontalExtent, verticalExtent, W, H, horizontal, vertical);
  // Vertical bands cut every row into many runs, which pixman's general
  // union is slow to build; horizontal bands alone it builds fastest.
  return vertical == TVerticalShreds::None ? TRegion::FromRects(shreds)
                                           : TRegion::FromRectsBySweep(shreds);
}

void DrawUnevenShred(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress,
                     THorizontalShreds horizontal, TVerticalShreds vertical) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, horizontal, vertical));
}

void CollectUnevenShredPieces(const TRect& R, int Step, int Progress, std::vector<TRect>& Pieces,
                              THorizontalShreds horizontal, TVerticalShreds vertical) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CollectShreds(Pieces, X, Y, W, H, horizontal, vertical);
}

}  // namespace vemlo

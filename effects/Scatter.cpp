#include "effects/Scatter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/AxisRects.h"
#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"
#include "effects/Random.h"

namespace vemlo {
namespace {

// The rectangles of a speckle frame. A region keeps its pixels in rows, and
// merges fastest from few rectangles whose rows line up, so a piece joins a
// rectangle it continues in x on the same rows: the piece just before it (a
// run of cells across a horizontal band, and the strip next to them) or the
// latest piece of the same cell (that cell in the neighbouring vertical
// band, which overlaps it).
class TSpeckleRects {
 public:
  // Starts a pass whose pieces are keyed 0 (the strip) to cellCount.
  void BeginPass(TAxis axis, int cellCount) {
    FAxis = axis;
    FLatestOfKey.assign(size_t(cellCount) + 1, -1);
  }

  // A piece in the pass's own terms (see AxisRects.h): "along" is the way
  // its strip grows, "across" the way its bands are stacked.
  void Add(int key, int along0, int across0, int along1, int across1) {
    const TRect r = AxisRect(FAxis, along0, across0, along1, across1);
    if (IsRectEmpty(r)) return;
    int& latest = FLatestOfKey[size_t(key)];
    const int previous = int(FRects.size()) - 1;
    if (Join(previous, r)) {
      latest = previous;
    } else if (!Join(latest, r)) {
      FRects.push_back(r);
      latest = int(FRects.size()) - 1;
    }
  }

  TRegion Region() const { return TRegion::FromRects(FRects); }

 private:
  // Widens rectangle i by r when both span the same rows and touch in x.
  bool Join(int i, const TRect& r) {
    if (i < 0) return false;
    TRect& t = FRects[size_t(i)];
    if (t.Top != r.Top || t.Bottom != r.Bottom || r.Left > t.Right || r.Right < t.Left)
      return false;
    t.Left = std::min(t.Left, r.Left);
    t.Right = std::max(t.Right, r.Right);
    return true;
  }

  TAxis FAxis = TAxis::Horizontal;
  std::vector<int> FLatestOfKey;
  std::vector<TRect> FRects;
};

// A pass reads its direction in horizontal terms: for the vertical pass the
// right edge is the bottom one and the left edge the top one.
static_assert(int(TVerticalSpeckles::FromBottom) == int(THorizontalSpeckles::FromRight) &&
              int(TVerticalSpeckles::FromTop) == int(THorizontalSpeckles::FromLeft));
THorizontalSpeckles InHorizontalTerms(TVerticalSpeckles direction) {
  return THorizontalSpeckles(int(direction));
}

// One pass: a strip extent deep at the far edge of a side of length along
// (FromRight) or at its near edge (any other code), over a side of length
// across, in bands with their own scatter of cells just beyond the strip.
void AddSpeckles(TSpeckleRects& speckles, TAxis axis, int extent, int along, int across,
                 THorizontalSpeckles direction) {
  if (direction == THorizontalSpeckles::None) return;
  const auto [e, f, n, m] = SpeckleZone(along, extent);
  const bool fromFarEdge = direction == THorizontalSpeckles::FromRight;
  const int edge = fromFarEdge ? along - extent : extent;  // the strip's moving edge
  speckles.BeginPass(axis, n);
  for (int a = 0; a < across; a += f / 2) {
    // From the outermost cell inward; every cell draws, taken or not.
    for (int i = n; i >= 1; --i) {
      const int r = RandomInt(i);
      if (r > (i <= m ? 1 : 0)) continue;
      if (fromFarEdge)
        speckles.Add(i, edge - i * f, a, edge - (i - 1) * f, a + f);
      else
        speckles.Add(i, edge + (i - 1) * f, a, edge + i * f, a + f);
    }
    // The strip last, next to the cells it continues.
    if (fromFarEdge)
      speckles.Add(0, edge, a, along, a + f);
    else
      speckles.Add(0, 0, a, edge, a + f);
  }
}

}  // namespace

TSpeckleZone SpeckleZone(int side, int extent) {
  const int e = extent < side ? side / 10 : 0;
  const int f = std::max(e / 20, 2);
  return {e, f, e / f, (3 * e / f) / 4};
}

TRegion CreateSpeckleRegion(int X, int Y, int W, int H, THorizontalSpeckles horizontal,
                            TVerticalSpeckles vertical) {
  TSpeckleRects speckles;
  AddSpeckles(speckles, TAxis::Horizontal, X, W, H, horizontal);
  AddSpeckles(speckles, TAxis::Vertical, Y, H, W, InHorizontalTerms(vertical));
  return speckles.Region();
}

void DrawSpeckles(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress,
                  THorizontalSpeckles horizontal, TVerticalSpeckles vertical) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateSpeckleRegion(X, Y, W, H, horizontal, vertical));
}

// Squares 2G wide on a grid of step G, each with its own number from a
// sequence that restarts at W * H on every frame: a square appears once
// Progress passes its number and stays while Progress grows.
void RandomSquaresAppear(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  RandomSeed = uint32_t(W) * uint32_t(H);
  // A picture small enough for S to be 0 takes a step of 1, so the grid
  // still advances.
  const int G = S > 1 ? S / 2 : std::max(S, 1);
  std::vector<TRect> squares;
  for (int x = 0; x < W; x += G)
    for (int y = 0; y < H; y += G)
      if (RandomInt(100) < Progress) squares.push_back({x - G, y - G, x + G, y + G});
  if (!squares.empty()) DrawThroughRegion(Display, Image, TRegion::FromRects(squares));
}

}  // namespace vemlo

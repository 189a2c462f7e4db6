#include "raster/RegionUpdate.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <vector>

namespace vemlo {

namespace {

// The rectangles of a region, band by band: each band's rectangles share
// their top and bottom and come left to right without overlapping.
class TBands {
 public:
  explicit TBands(const TRegion& region) : FRects(region.Rects()) {}

  // The band that holds row y, or an empty span; y never decreases
  // between calls.
  std::span<const TRect> At(int y) {
    while (FNext < FRects.size() && FRects[FNext].Bottom <= y) FNext = BandEnd(FNext);
    if (FNext == FRects.size() || FRects[FNext].Top > y) return {};
    return std::span(FRects).subspan(FNext, BandEnd(FNext) - FNext);
  }

  // The first row after y at which At may change.
  int NextEdge(int y) const {
    if (FNext == FRects.size()) return INT_MAX;
    const TRect& r = FRects[FNext];
    return r.Top > y ? r.Top : r.Bottom;
  }

 private:
  size_t BandEnd(size_t first) const {
    size_t end = first + 1;
    while (end < FRects.size() && FRects[end].Top == FRects[first].Top) ++end;
    return end;
  }

  std::vector<TRect> FRects;
  size_t FNext = 0;
};

struct TRun {
  int Left, Right;
  bool Inside;  // the run comes from Inside, else from Outside
};

// The columns within 0 to width that one band pair holds on one side only,
// as runs in order.
void ChangedRuns(std::span<const TRect> was, std::span<const TRect> now, int width,
                 std::vector<TRun>& runs) {
  runs.clear();
  size_t i = 0, j = 0;
  bool inWas = false, inNow = false;
  int x = 0;
  // Walks the edges of both bands left to right; between two edges each
  // side is constant.
  const auto edgeOf = [](std::span<const TRect> band, size_t k) {
    return k % 2 == 0 ? band[k / 2].Left : band[k / 2].Right;
  };
  const size_t wasEdges = 2 * was.size(), nowEdges = 2 * now.size();
  while (i < wasEdges || j < nowEdges) {
    const int a = i < wasEdges ? edgeOf(was, i) : INT_MAX;
    const int b = j < nowEdges ? edgeOf(now, j) : INT_MAX;
    const int edge = std::min(a, b);
    const int left = std::max(x, 0), right = std::min(edge, width);
    if (inWas != inNow && left < right) {
      if (!runs.empty() && runs.back().Right == left && runs.back().Inside == inNow)
        runs.back().Right = right;
      else
        runs.push_back({left, right, inNow});
    }
    x = edge;
    if (a == edge) {
      inWas = i % 2 == 0;
      ++i;
    }
    if (b == edge) {
      inNow = j % 2 == 0;
      ++j;
    }
  }
}

}  // namespace

void UpdateThroughRegions(TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside,
                          const TRegion& was, const TRegion& now) {
  const int w = Dest.Width(), h = Dest.Height();
  if (Outside.Width() != w || Outside.Height() != h || Inside.Width() != w || Inside.Height() != h)
    throw ERasterError("Bitmaps of different sizes cannot be merged");
  if (&Dest == &Outside || &Dest == &Inside)
    throw ERasterError("A merge cannot be updated in one of its pictures");
  TBands wasBands(was), nowBands(now);
  std::vector<TRun> runs;
  int y = 0;
  while (y < h) {
    const std::span<const TRect> a = wasBands.At(y), b = nowBands.At(y);
    const int until = std::min({wasBands.NextEdge(y), nowBands.NextEdge(y), h});
    ChangedRuns(a, b, w, runs);
    for (; y < until; ++y) {
      TPixel* out = Dest.RowPixels(y);
      const TPixel *outside = Outside.RowPixels(y), *inside = Inside.RowPixels(y);
      for (const TRun& run : runs) {
        const TPixel* from = run.Inside ? inside : outside;
        std::memcpy(out + run.Left, from + run.Left, size_t(run.Right - run.Left) * sizeof(TPixel));
      }
    }
  }
}

}  // namespace vemlo

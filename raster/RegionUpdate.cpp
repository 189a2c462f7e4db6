#include "raster/RegionUpdate.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "raster/MergeChecks.h"
#include "raster/PixelRun.h"

namespace vemlo {

namespace {

// The rectangles of a region, band by band: each band's rectangles share
// their top and bottom and come left to right without overlapping.
class TBands {
 public:
  // A band: rectangles First to End - 1.
  struct TBand {
    const TRegion::TRectsInPlace* Rects;
    size_t First, End;
    TRect operator[](size_t i) const { return (*Rects)[First + i]; }
    size_t size() const { return End - First; }
  };

  explicit TBands(const TRegion& region) : FRects(region.RectsInPlace()) {}

  // The band that holds row y, empty if none; y never decreases between
  // calls.
  TBand At(int y) {
    while (FNext < FRects.size() && FRects[FNext].Bottom <= y) FNext = BandEnd(FNext);
    if (FNext == FRects.size() || FRects[FNext].Top > y) return {&FRects, 0, 0};
    return {&FRects, FNext, BandEnd(FNext)};
  }

  // The first row after y at which At may change.
  int NextEdge(int y) const {
    if (FNext == FRects.size()) return INT_MAX;
    const TRect r = FRects[FNext];
    return r.Top > y ? r.Top : r.Bottom;
  }

 private:
  size_t BandEnd(size_t first) const {
    const int top = FRects[first].Top;
    size_t end = first + 1;
    while (end < FRects.size() && FRects[end].Top == top) ++end;
    return end;
  }

  TRegion::TRectsInPlace FRects;
  size_t FNext = 0;
};

struct TRun {
  int Left, Right;
  bool Inside;  // the run comes from Inside, else from Outside
};

// The columns within 0 to width that one band pair holds on one side only,
// as runs in order.
void ChangedRuns(const TBands::TBand& was, const TBands::TBand& now, int width,
                 std::vector<TRun>& runs) {
  runs.clear();
  size_t i = 0, j = 0;
  bool inWas = false, inNow = false;
  int x = 0;
  // Walks the edges of both bands left to right; between two edges each
  // side is constant.
  const auto edgeOf = [](const TBands::TBand& band, size_t k) {
    const TRect r = band[k / 2];
    return k % 2 == 0 ? r.Left : r.Right;
  };
  const size_t wasEdges = 2 * was.size(), nowEdges = 2 * now.size();
  while (i < wasEdges || j < nowEdges) {
    // Between rectangles of both, a rectangle the two bands share changes
    // nothing: most of a band's rectangles from one frame to the next.
    if (i % 2 == 0 && j % 2 == 0 && i < wasEdges && j < nowEdges) {
      const TRect r = was[i / 2], q = now[j / 2];
      if (r.Left == q.Left && r.Right == q.Right) {
        i += 2;
        j += 2;
        x = r.Right;
        continue;
      }
    }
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
  RequireUpdatable(Dest, Outside, Inside);
  const int w = Dest.Width(), h = Dest.Height();
  TBands wasBands(was), nowBands(now);
  std::vector<TRun> runs;
  int y = 0;
  while (y < h) {
    const TBands::TBand a = wasBands.At(y), b = nowBands.At(y);
    const int until = std::min({wasBands.NextEdge(y), nowBands.NextEdge(y), h});
    ChangedRuns(a, b, w, runs);
    for (; y < until; ++y) {
      TPixel* out = Dest.RowPixels(y);
      const TPixel *outside = Outside.RowPixels(y), *inside = Inside.RowPixels(y);
      // The runs are the same on the next row of the band pair: their first
      // cache lines are fetched now, which the processor does not foresee
      // for short runs scattered over the frame.
      const bool nextRow = y + 1 < until;
      for (const TRun& run : runs) {
        const TPixel* from = run.Inside ? inside : outside;
        if (nextRow) {
          const int count = std::min(run.Right - run.Left, 64);
          for (int x = run.Left; x < run.Left + count; x += 16) {
            __builtin_prefetch(from + w + x);
            __builtin_prefetch(out + w + x, 1);
          }
        }
        CopyPixelRun(out + run.Left, from + run.Left, run.Right - run.Left);
      }
    }
  }
}

}  // namespace vemlo

#include "raster/RectsMerge.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "raster/MergeChecks.h"
#include "raster/RowSelect.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace vemlo {

namespace {

// What adding to a stretch of counts changed: how many more columns are
// covered than before, and the columns whose mask changed, First to End - 1
// (none when First >= End).
struct TAdded {
  int Covered = 0;
  int First = INT_MAX, End = 0;

  void Changed(int first, int end) {
    First = std::min(First, first);
    End = std::max(End, end);
  }
};

// Adds delta to the counts of columns from to count - 1 and sets their mask
// to ~0 where the count is above 0, else 0.
void AddCoveragePortably(int* counts, TPixel* mask, int from, int count, int delta, TAdded& added) {
  for (int x = from; x < count; ++x) {
    const int before = counts[x], after = before + delta;
    counts[x] = after;
    mask[x] = after > 0 ? ~TPixel{0} : TPixel{0};
    const int change = int(after > 0) - int(before > 0);
    added.Covered += change;
    if (change) added.Changed(x, x + 1);
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2,popcnt"))) void AddCoverageEightAtATime(int* counts, TPixel* mask,
                                                                    int count, int delta,
                                                                    TAdded& added) {
  const __m256i zero = _mm256_setzero_si256(), add = _mm256_set1_epi32(delta);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(counts + x));
    const __m256i after = _mm256_add_epi32(before, add);
    const __m256i inside = _mm256_cmpgt_epi32(after, zero);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(counts + x), after);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mask + x), inside);
    const unsigned now = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(inside)));
    const unsigned was =
        unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(before, zero))));
    if (now == was) continue;
    added.Covered += __builtin_popcount(now) - __builtin_popcount(was);
    const unsigned changed = now ^ was;
    added.Changed(x + __builtin_ctz(changed), x + 32 - __builtin_clz(changed));
  }
  AddCoveragePortably(counts, mask, x, count, delta, added);
}

bool CanAddEightAtATime() {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return hasAvx2;
}
#else
void AddCoverageEightAtATime(int* counts, TPixel* mask, int count, int delta, TAdded& added) {
  AddCoveragePortably(counts, mask, 0, count, delta, added);
}
bool CanAddEightAtATime() {
  return false;
}
#endif

// How many rectangles cover each column of the row the sweep is on, and
// the row's mask: ~0 where a pixel lies in the union, 0 elsewhere.
class TCoverage {
 public:
  TCoverage(std::span<const TRect> rects, int width, int height)
      : FCounts(size_t(width)), FMask(size_t(width)) {
    // The edges are put in row order by counting them per row.
    std::vector<int> perRow(size_t(height) + 1, 0);
    const auto clipped = [&](const TRect& r) {
      return TRect{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width),
                   std::min(r.Bottom, height)};
    };
    size_t edges = 0;
    for (const TRect& given : rects) {
      const TRect r = clipped(given);
      if (r.Left >= r.Right || r.Top >= r.Bottom) continue;
      ++perRow[size_t(r.Top)];
      ++perRow[size_t(r.Bottom)];  // row height: an end never reached
      edges += 2;
    }
    int at = 0;
    for (int& n : perRow) at += std::exchange(n, at);
    FEdges.resize(edges);
    for (const TRect& given : rects) {
      const TRect r = clipped(given);
      if (r.Left >= r.Right || r.Top >= r.Bottom) continue;
      FEdges[size_t(perRow[size_t(r.Top)]++)] = {r.Top, r.Left, r.Right, +1};
      FEdges[size_t(perRow[size_t(r.Bottom)]++)] = {r.Bottom, r.Left, r.Right, -1};
    }
    for (size_t first = 0, end; first < FEdges.size(); first = end) {
      end = first + 1;
      while (end < FEdges.size() && FEdges[end].Row == FEdges[first].Row) ++end;
      Net(first, end);
    }
  }

  // The first row after the ones applied at which the coverage changes.
  int NextRow() const { return FNext < FEdges.size() ? FEdges[FNext].Row : INT_MAX; }

  // Applies the rectangles that begin or end at row y, calling
  // changed(left, right) for the columns whose mask each changes.
  template <class FChanged>
  void Advance(int y, FChanged&& changed) {
    for (; FNext < FEdges.size() && FEdges[FNext].Row <= y; ++FNext) {
      const TEdge& e = FEdges[FNext];
      if (e.Left == e.Right) continue;
      const TAdded added = Apply(e.Left, e.Right, e.Delta);
      if (added.First < added.End) changed(e.Left + added.First, e.Left + added.End);
    }
  }

  const TPixel* Mask() const { return FMask.data(); }
  int Covered() const { return FCovered; }  // columns in the union

 private:
  struct TEdge {
    int Row, Left, Right, Delta;
  };

  // On a row where one band ends and the next begins from the same edge,
  // as stacked bands do, only the columns between their other edges change:
  // such a pair among FEdges[first] to FEdges[end - 1] is made one edge.
  // Only long edges are worth it, and only a few are looked at, since each
  // is matched against the others.
  void Net(size_t first, size_t end) {
    constexpr int Long = 64;
    constexpr size_t MostLong = 16;
    size_t longEdges[MostLong];
    size_t count = 0;
    for (size_t i = first; i < end; ++i) {
      if (FEdges[i].Right - FEdges[i].Left < Long) continue;
      if (count == MostLong) return;
      longEdges[count++] = i;
    }
    for (size_t i = 0; i < count; ++i) {
      TEdge& a = FEdges[longEdges[i]];
      if (a.Delta != -1 || a.Left == a.Right) continue;
      for (size_t j = 0; j < count; ++j) {
        TEdge& b = FEdges[longEdges[j]];
        if (b.Delta != +1 || b.Left == b.Right) continue;
        if (a.Right == b.Right) {
          // -1 on a.Left to R, +1 on b.Left to R.
          a = b.Left < a.Left ? TEdge{a.Row, b.Left, a.Left, +1} : TEdge{a.Row, a.Left, b.Left, -1};
        } else if (a.Left == b.Left) {
          a = b.Right > a.Right ? TEdge{a.Row, a.Right, b.Right, +1}
                                : TEdge{a.Row, b.Right, a.Right, -1};
        } else {
          continue;
        }
        b.Right = b.Left;  // nothing left of it
        break;
      }
    }
  }

  TAdded Apply(int left, int right, int delta) {
    int* counts = FCounts.data() + left;
    TPixel* mask = FMask.data() + left;
    TAdded added;
    if (FEightAtATime)
      AddCoverageEightAtATime(counts, mask, right - left, delta, added);
    else
      AddCoveragePortably(counts, mask, 0, right - left, delta, added);
    FCovered += added.Covered;
    return added;
  }

  std::vector<int> FCounts;
  std::vector<TPixel> FMask;
  std::vector<TEdge> FEdges;
  size_t FNext = 0;
  int FCovered = 0;
  bool FEightAtATime = CanAddEightAtATime();
};

// Columns are compared in blocks of a few cache lines: a row is written
// block by block where the two unions differ.
constexpr int BlockShift = 5;
constexpr int BlockPixels = 1 << BlockShift;

}  // namespace

void MergeThroughRects(TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside,
                       std::span<const TRect> rects) {
  RequireOneSize(Dest, Outside, Inside);
  const int w = Dest.Width(), h = Dest.Height();
  TCoverage cover(rects, w, h);
  int y = 0;
  while (y < h) {
    cover.Advance(y, [](int, int) {});
    const int until = std::min(cover.NextRow(), h);
    // Rows the union misses or covers whole are copies of one picture.
    const TBitmap* whole = cover.Covered() == 0   ? &Outside
                           : cover.Covered() == w ? &Inside
                                                  : nullptr;
    for (; y < until; ++y) {
      if (!whole)
        SelectRow(Dest.RowPixels(y), Outside.RowPixels(y), Inside.RowPixels(y), cover.Mask(), w);
      else if (whole != &Dest)
        std::memcpy(Dest.RowPixels(y), whole->RowPixels(y), size_t(w) * sizeof(TPixel));
    }
  }
}

void UpdateThroughRects(TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside,
                        std::span<const TRect> was, std::span<const TRect> now) {
  RequireUpdatable(Dest, Outside, Inside);
  const int w = Dest.Width(), h = Dest.Height();
  TCoverage before(was, w, h), after(now, w, h);
  std::vector<uint8_t> differs(size_t((w + BlockPixels - 1) / BlockPixels), 0);
  int differing = 0;  // blocks
  // Blocks touched on this row, rechecked once both coverages are on it.
  std::vector<uint8_t> touched(differs.size(), 0);
  int firstTouched = INT_MAX, lastTouched = -1;
  const auto touch = [&](int left, int right) {
    const int first = left >> BlockShift, last = (right - 1) >> BlockShift;
    std::fill(touched.begin() + first, touched.begin() + last + 1, uint8_t{1});
    firstTouched = std::min(firstTouched, first);
    lastTouched = std::max(lastTouched, last);
  };
  const auto recheck = [&] {
    for (int b = firstTouched; b <= lastTouched; ++b) {
      if (!touched[size_t(b)]) continue;
      touched[size_t(b)] = 0;
      const int x = b << BlockShift, count = std::min(BlockPixels, w - x);
      const uint8_t d =
          std::memcmp(before.Mask() + x, after.Mask() + x, size_t(count) * sizeof(TPixel)) != 0;
      differing += int(d) - int(differs[size_t(b)]);
      differs[size_t(b)] = d;
    }
    firstTouched = INT_MAX;
    lastTouched = -1;
  };
  struct TSpan {
    int Left, Right;
  };
  std::vector<TSpan> spans;
  int y = 0;
  while (y < h) {
    before.Advance(y, touch);
    after.Advance(y, touch);
    recheck();
    const int until = std::min({before.NextRow(), after.NextRow(), h});
    if (differing == 0) {
      y = until;
      continue;
    }
    spans.clear();
    for (int b = 0; b < int(differs.size()); ++b) {
      if (!differs[size_t(b)]) continue;
      const int x = b << BlockShift, right = std::min(x + BlockPixels, w);
      if (!spans.empty() && spans.back().Right == x)
        spans.back().Right = right;
      else
        spans.push_back({x, right});
    }
    for (; y < until; ++y) {
      TPixel* out = Dest.RowPixels(y);
      const TPixel *outside = Outside.RowPixels(y), *inside = Inside.RowPixels(y);
      for (const TSpan& s : spans)
        SelectRow(out + s.Left, outside + s.Left, inside + s.Left, after.Mask() + s.Left,
                  s.Right - s.Left);
    }
  }
}

}  // namespace vemlo

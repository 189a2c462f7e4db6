// TRegion::FromRectsBySweep: the union of many overlapping rectangles, built
// band by band in one sweep down the rows.
//
// A count per column says how many rectangles cover it on the current row;
// it changes only on the rows where rectangles begin or end. There the
// covered columns (a bit each) are compared with the band above: the same
// columns extend that band, others close it and begin a new one. The bands
// come out as pixman keeps them (in order, disjoint, runs of columns
// maximal, neighbours with the same runs joined), so the region equals the
// one FromRects gives.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/Region.h"

namespace vemlo {
namespace {

// Wider sweeps go to pixman instead: the counts would take too much memory.
constexpr int64_t MaxSweepWidth = int64_t{1} << 20;

struct TEdge {
  int Y;
  int Left, Right;  // columns, from the sweep's left edge
  int Delta;        // +1 where a rectangle begins, -1 where it ends
};

// Calls f(left, right) for each run of set bits in words, left to right.
template <typename F>
void ForEachRun(const std::vector<uint64_t>& words, F&& f) {
  uint64_t carry = 0;  // the bit before the word's first
  bool inRun = false;
  int start = 0;
  for (size_t w = 0; w < words.size(); ++w) {
    // A bit set where the bit differs from the one before it: runs begin and
    // end there, by turns.
    uint64_t turns = words[w] ^ (words[w] << 1 | carry);
    carry = words[w] >> 63;
    for (; turns != 0; turns &= turns - 1) {
      const int x = int(w * 64) + std::countr_zero(turns);
      if (!inRun)
        start = x;
      else
        f(start, x);
      inRun = !inRun;
    }
  }
  if (inRun) f(start, int(words.size() * 64));
}

// The bits of columns 64 * word to 64 * word + 63 that counts covers.
uint64_t CoveredBits(const std::vector<int>& counts, size_t word) {
  size_t x = word * 64;
  const size_t end = std::min(counts.size(), x + 64);
  uint64_t bits = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; x + 4 <= end; x += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts.data() + x));
    const int covered = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(four, zero)));
    bits |= uint64_t(covered) << (x % 64);
  }
#endif
  for (; x < end; ++x) bits |= uint64_t(counts[x] > 0) << (x % 64);
  return bits;
}

// Adds delta to counts[left] to counts[right - 1].
void AddToCounts(std::vector<int>& counts, int left, int right, int delta) {
  int x = left;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(delta);
  for (; x + 4 <= right; x += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(counts.data() + x);
    _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), four));
  }
#endif
  for (; x < right; ++x) counts[size_t(x)] += delta;
}

}  // namespace

TRegion TRegion::FromRectsBySweep(std::span<const TRect> rects) {
  int64_t left = INT64_MAX, right = INT64_MIN;
  for (const TRect& r : rects) {
    if (IsRectEmpty(r)) continue;
    left = std::min<int64_t>(left, r.Left);
    right = std::max<int64_t>(right, r.Right);
  }
  if (left >= right) return TRegion();
  if (right - left > MaxSweepWidth) return FromRects(rects);
  const int width = int(right - left);

  std::vector<TEdge> edges;
  edges.reserve(rects.size() * 2);
  for (const TRect& r : rects) {
    if (IsRectEmpty(r)) continue;
    const int l = int(r.Left - left), rr = int(r.Right - left);
    edges.push_back({r.Top, l, rr, +1});
    edges.push_back({r.Bottom, l, rr, -1});
  }
  std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.Y < b.Y; });

  std::vector<int> counts(size_t(width), 0);
  std::vector<uint64_t> covered(size_t(width + 63) / 64, 0), changed;
  std::vector<pixman_box32_t> boxes;
  int bandTop = 0;
  for (size_t e = 0; e < edges.size();) {
    const int y = edges[e].Y;
    int from = width, to = 0;
    for (; e < edges.size() && edges[e].Y == y; ++e) {
      const TEdge& edge = edges[e];
      AddToCounts(counts, edge.Left, edge.Right, edge.Delta);
      from = std::min(from, edge.Left);
      to = std::max(to, edge.Right);
    }
    const size_t firstWord = size_t(from) / 64, lastWord = size_t(to - 1) / 64;
    changed.clear();
    bool same = true;
    for (size_t w = firstWord; w <= lastWord; ++w) {
      changed.push_back(CoveredBits(counts, w));
      same = same && changed.back() == covered[w];
    }
    if (same) continue;
    // The band above ends on this row.
    ForEachRun(covered, [&](int runLeft, int runRight) {
      boxes.push_back({int(runLeft + left), bandTop, int(runRight + left), y});
    });
    std::copy(changed.begin(), changed.end(), covered.begin() + long(firstWord));
    bandTop = y;
  }

  TRegion result;
  pixman_region32_fini(&result.FRegion);
  pixman_region32_init_rects(&result.FRegion, boxes.data(), int(boxes.size()));
  return result;
}

}  // namespace vemlo

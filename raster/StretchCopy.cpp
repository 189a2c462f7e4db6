// Nearest-pixel stretching copy between canvases.
//
// Along each axis a copy maps n destination pixels onto m source pixels.
// Destination pixel i (counted from the rectangle's first edge) takes source
// pixel floor((2i + 1) * m / (2n)): the one under its centre. A negative
// extent -n at coordinate x covers x - n + 1 to x and counts i from x down,
// which mirrors the picture on that axis.
//
// The work is split so that nothing per pixel is computed twice: the column
// map is built once per call, each destination row looks up one source row,
// and a row that repeats the previous row's source copies that row instead.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "raster/Bitmap.h"
#include "raster/Canvas.h"

namespace vemlo {
namespace {

// One axis of a copy: where the destination span lies and how a destination
// coordinate maps to a source coordinate.
struct TAxis {
  int DestFirst = 0;  // lowest destination coordinate covered
  int DestCount = 0;  // n
  bool DestMirrored = false;
  int SourceOrigin = 0;  // source coordinate of logical pixel 0
  int SourceCount = 0;   // m
  bool SourceMirrored = false;

  TAxis(int destStart, int destExtent, int sourceStart, int sourceExtent) {
    DestMirrored = destExtent < 0;
    DestCount = DestMirrored ? -destExtent : destExtent;
    DestFirst = DestMirrored ? destStart - DestCount + 1 : destStart;
    SourceMirrored = sourceExtent < 0;
    SourceCount = SourceMirrored ? -sourceExtent : sourceExtent;
    SourceOrigin = sourceStart;
  }

  int DestEnd() const { return DestFirst + DestCount; }

  // True when the copy along this axis is a plain shift.
  bool IsTranslation() const { return DestCount == SourceCount && DestMirrored == SourceMirrored; }

  int SourceOf(int dest) const {
    const int64_t i =
        DestMirrored ? int64_t(DestFirst) + DestCount - 1 - dest : int64_t(dest) - DestFirst;
    const int64_t k = (2 * i + 1) * SourceCount / (2 * int64_t(DestCount));
    return int(SourceMirrored ? SourceOrigin - k : SourceOrigin + k);
  }

  // Trims [first, last) to the destination coordinates whose source lies in
  // [0, limit). The mapping is monotone, so the valid ones form one run.
  void TrimToSource(int& first, int& last, int limit) const {
    while (first < last && !InSource(first, limit)) ++first;
    while (last > first && !InSource(last - 1, limit)) --last;
  }

 private:
  bool InSource(int dest, int limit) const {
    const int s = SourceOf(dest);
    return s >= 0 && s < limit;
  }
};

// Where the source pixels are read from: the bitmap itself or a scratch copy.
struct TSourceView {
  const TPixel* Base;  // pixel (Left, Top) of the readable area
  size_t Stride;
  int Left;
  int Top;
  // Pixels that may be read from Base along each row. The column loops
  // load whole blocks, lanes they do not use included, so this reaches to
  // the end of the row where the area lies within a row of the bitmap: a
  // magnification's last blocks then load as the others do.
  int Width;

  const TPixel* Row(int y) const { return Base + size_t(y - Top) * Stride; }
};

struct TCopyPlan {
  TAxis Cols;
  TAxis Rows;
  TRect Area;  // destination pixels that receive a source pixel
};

// Splits region-ordered boxes into bands of equal rows: [first, last) pairs.
std::vector<std::pair<size_t, size_t>> Bands(const std::vector<TRect>& boxes) {
  std::vector<std::pair<size_t, size_t>> bands;
  for (size_t i = 0; i < boxes.size();) {
    size_t j = i + 1;
    while (j < boxes.size() && boxes[j].Top == boxes[i].Top) ++j;
    bands.emplace_back(i, j);
    i = j;
  }
  return bands;
}

// The order in which to visit one axis so that a copy within one bitmap
// never reads a pixel it has already written: forward when every pixel
// reads from its own place or beyond, backward when from its own place or
// before. Nothing when the axis needs both (a mirror onto itself).
std::optional<bool> SafeForward(const TAxis& axis, int first, int last) {
  bool forward = true, backward = true;
  for (int d = first; d < last && (forward || backward); ++d) {
    const int s = axis.SourceOf(d);
    forward &= s >= d;
    backward &= s <= d;
  }
  if (forward) return true;
  if (backward) return false;
  return std::nullopt;
}

struct TOrder {
  bool RowsForward = true;
  bool ColumnsForward = true;
};

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Mapped columns eight at a time, forward; returns how many it copied. A
// magnification maps eight columns onto at most eight neighbouring source
// pixels: one load and a shuffle within the register. A shrink to no less
// than a quarter maps them onto at most 32: a load and a shuffle for each
// eight, and blends that pick each lane's eight by the index's bits 3 and
// 4. Other blocks (stronger shrinks, mirrors) go pixel by pixel, which
// measured faster than the processor's gather. Each block prefetches its
// columns of the row ahead, the source row of a later destination row
// (nullptr: none): the processor's own prefetching left these loops waiting
// on memory, a shrink to half at 3840 x 2160 nearly twice as long. A block
// reads its pixels before it writes any, and later blocks read at or beyond
// their own place in a forward copy, so a copy within one row stays right.
__attribute__((target("avx2"))) inline __m256i LoadEight(const TPixel* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The lanes of b where bit of index is set, those of a elsewhere.
__attribute__((target("avx2"))) inline __m256i PickByBit(__m256i a, __m256i b, __m256i index,
                                                         int bit) {
  const __m256 sign = _mm256_castsi256_ps(_mm256_slli_epi32(index, 31 - bit));
  return _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), sign));
}

__attribute__((target("avx2"))) int CopyColumnsEightAtATime(TPixel* out, const TPixel* src,
                                                            const int* map, int width, int readable,
                                                            const TPixel* ahead) {
  const __m256i beyondOne = _mm256_set1_epi32(~7), beyondTwo = _mm256_set1_epi32(~15),
                beyondFour = _mm256_set1_epi32(~31);
  int i = 0;
  for (; i + 8 <= width; i += 8) {
    const int base = map[i];
    const __m256i near = _mm256_sub_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(map + i)), _mm256_set1_epi32(base));
    __m256i* block = reinterpret_cast<__m256i*>(out + i);
    if (base + 8 <= readable && _mm256_testz_si256(near, beyondOne)) {
      if (ahead) __builtin_prefetch(ahead + base);
      _mm256_storeu_si256(block, _mm256_permutevar8x32_epi32(LoadEight(src + base), near));
    } else if (base + 16 <= readable && _mm256_testz_si256(near, beyondTwo)) {
      // permutevar8x32 takes the index's low three bits: near and near - 8
      // pick the same lane of each eight.
      if (ahead) __builtin_prefetch(ahead + base);
      const __m256i first = _mm256_permutevar8x32_epi32(LoadEight(src + base), near);
      const __m256i second = _mm256_permutevar8x32_epi32(LoadEight(src + base + 8), near);
      _mm256_storeu_si256(block, PickByBit(first, second, near, 3));
    } else if (base + 32 <= readable && _mm256_testz_si256(near, beyondFour)) {
      if (ahead) {
        __builtin_prefetch(ahead + base);
        __builtin_prefetch(ahead + base + 16);
      }
      __m256i eights[4];
      for (int k = 0; k < 4; ++k)
        eights[k] = _mm256_permutevar8x32_epi32(LoadEight(src + base + 8 * k), near);
      _mm256_storeu_si256(block, PickByBit(PickByBit(eights[0], eights[1], near, 3),
                                           PickByBit(eights[2], eights[3], near, 3), near, 4));
    } else {
      if (ahead)
        for (int j = i; j < i + 8; ++j) __builtin_prefetch(ahead + map[j]);
      for (int j = i; j < i + 8; ++j) out[j] = src[map[j]];
    }
  }
  return i;
}

bool CanCopyColumnsEightAtATime() {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2;
}

// The same sixteen columns at a time where the processor has 512-bit
// registers, whose two-register shuffle picks sixteen lanes out of 32
// pixels at once: a magnification is one load and a shuffle, a shrink to
// no less than a half two loads and one shuffle, one to a quarter four
// loads, two shuffles and a blend. The shrinking styles spend most of their
// frame here. (GCC 12 takes the intrinsics' own undefined start values for
// uninitialised variables.)
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f"))) int CopyColumnsSixteenAtATime(TPixel* out, const TPixel* src,
                                                                 const int* map, int width,
                                                                 int readable,
                                                                 const TPixel* ahead) {
  const __m512i one = _mm512_set1_epi32(16), two = _mm512_set1_epi32(32),
                four = _mm512_set1_epi32(64);
  int i = 0;
  for (; i + 16 <= width; i += 16) {
    const int base = map[i];
    const __m512i near = _mm512_sub_epi32(_mm512_loadu_si512(map + i), _mm512_set1_epi32(base));
    if (base + 16 <= readable && _mm512_cmplt_epu32_mask(near, one) == 0xFFFF) {
      if (ahead) __builtin_prefetch(ahead + base);
      _mm512_storeu_si512(out + i, _mm512_permutexvar_epi32(near, _mm512_loadu_si512(src + base)));
    } else if (base + 32 <= readable && _mm512_cmplt_epu32_mask(near, two) == 0xFFFF) {
      if (ahead) __builtin_prefetch(ahead + base);
      _mm512_storeu_si512(out + i, _mm512_permutex2var_epi32(_mm512_loadu_si512(src + base), near,
                                                             _mm512_loadu_si512(src + base + 16)));
    } else if (base + 64 <= readable && _mm512_cmplt_epu32_mask(near, four) == 0xFFFF) {
      if (ahead) {
        __builtin_prefetch(ahead + base);
        __builtin_prefetch(ahead + base + 32);
      }
      // The shuffles take the index's low five bits; bit 5 picks the half.
      const __m512i first = _mm512_permutex2var_epi32(_mm512_loadu_si512(src + base), near,
                                                      _mm512_loadu_si512(src + base + 16));
      const __m512i second = _mm512_permutex2var_epi32(_mm512_loadu_si512(src + base + 32), near,
                                                       _mm512_loadu_si512(src + base + 48));
      _mm512_storeu_si512(
          out + i, _mm512_mask_blend_epi32(_mm512_test_epi32_mask(near, two), first, second));
    } else {
      break;  // the eight-at-a-time loop goes on from here
    }
  }
  return i;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool CanCopyColumnsSixteenAtATime() {
  static const bool hasAvx512 = __builtin_cpu_supports("avx512f");
  return hasAvx512;
}
#else
int CopyColumnsEightAtATime(TPixel*, const TPixel*, const int*, int, int, const TPixel*) {
  return 0;
}
bool CanCopyColumnsEightAtATime() {
  return false;
}
int CopyColumnsSixteenAtATime(TPixel*, const TPixel*, const int*, int, int, const TPixel*) {
  return 0;
}
bool CanCopyColumnsSixteenAtATime() {
  return false;
}
#endif

// Walks each band row by row and copies every box's run on that row, so
// that a comb of many narrow boxes is read and written in memory order.
// Bands, rows and runs are visited in order's directions, which lets a copy
// within one bitmap read each source pixel before it is overwritten.
void CopyMapped(TBitmap& dest, const std::vector<TRect>& boxes, const TCopyPlan& plan,
                const TSourceView& source, TOrder order) {
  const size_t stride = size_t(dest.Width());
  TPixel* pixels = dest.Pixels();
  const bool shiftColumns = plan.Cols.IsTranslation();
  const int shift = shiftColumns ? plan.Cols.SourceOf(plan.Area.Left) - plan.Area.Left : 0;
  // Column map over the whole area, relative to the source view's left edge.
  std::vector<int> columns;
  if (!shiftColumns) {
    columns.resize(size_t(plan.Area.Width()));
    for (int x = plan.Area.Left; x < plan.Area.Right; ++x)
      columns[size_t(x - plan.Area.Left)] = plan.Cols.SourceOf(x) - source.Left;
  }
  const bool eightAtATime = !shiftColumns && CanCopyColumnsEightAtATime();
  const bool sixteenAtATime = !shiftColumns && CanCopyColumnsSixteenAtATime();
  const auto copyRun = [&](TPixel* dst, const TPixel* src, const TPixel* ahead, const TRect& box) {
    if (shiftColumns) {
      // memmove: within one row the run may overlap its source.
      std::memmove(dst + box.Left, src + (box.Left + shift - source.Left),
                   size_t(box.Width()) * sizeof(TPixel));
      return;
    }
    // The edges in locals: a pixel store could alias the box's ints (int and
    // its unsigned pixel type may), so read through box they are reloaded
    // after every store.
    const int left = box.Left, width = box.Width();
    const int* map = columns.data() + (left - plan.Area.Left);
    TPixel* out = dst + left;
    if (order.ColumnsForward) {
      int i =
          sixteenAtATime ? CopyColumnsSixteenAtATime(out, src, map, width, source.Width, ahead) : 0;
      if (eightAtATime)
        i += CopyColumnsEightAtATime(out + i, src, map + i, width - i, source.Width, ahead);
      for (; i < width; ++i) out[i] = src[map[i]];
    } else {
      for (int i = width - 1; i >= 0; --i) out[i] = src[map[i]];
    }
  };
  // How many destination rows ahead the copy prefetches its source columns.
  constexpr int RowsAhead = 2;
  const auto bands = Bands(boxes);
  for (size_t n = 0; n < bands.size(); ++n) {
    const auto [first, last] = bands[order.RowsForward ? n : bands.size() - 1 - n];
    const int top = boxes[first].Top, bottom = boxes[first].Bottom;
    int previousSource = -1;
    const TPixel* previousRow = nullptr;
    for (int i = 0; i < bottom - top; ++i) {
      const int y = order.RowsForward ? top + i : bottom - 1 - i;
      TPixel* dst = pixels + size_t(y) * stride;
      const int sy = plan.Rows.SourceOf(y);
      if (sy == previousSource) {
        // Same source row as the row just written: repeat it.
        for (size_t b = first; b < last; ++b)
          std::memcpy(dst + boxes[b].Left, previousRow + boxes[b].Left,
                      size_t(boxes[b].Width()) * sizeof(TPixel));
        continue;
      }
      const TPixel* src = source.Row(sy);
      const TPixel* ahead =
          eightAtATime && i + RowsAhead < bottom - top
              ? source.Row(plan.Rows.SourceOf(order.RowsForward ? y + RowsAhead : y - RowsAhead))
              : nullptr;
      for (size_t b = 0; b < last - first; ++b)
        copyRun(dst, src, ahead, boxes[order.ColumnsForward ? first + b : last - 1 - b]);
      previousSource = sy;
      previousRow = dst;
    }
  }
}

}  // namespace

void TCanvas::StretchCopy(const TRect& dest, const TCanvas& sourceCanvas, const TRect& sourceRect) {
  const TBitmap& source = sourceCanvas.Bitmap();
  const bool heldBack = FHeld && &source == FHeld->Source && dest == sourceRect &&
                        dest.Width() > 0 && dest.Height() > 0;
  if (!heldBack) ReleaseHeldCopies();
  TCopyPlan plan{TAxis(dest.Left, dest.Width(), sourceRect.Left, sourceRect.Width()),
                 TAxis(dest.Top, dest.Height(), sourceRect.Top, sourceRect.Height()),
                 {}};
  if (plan.Cols.DestCount == 0 || plan.Rows.DestCount == 0 || plan.Cols.SourceCount == 0 ||
      plan.Rows.SourceCount == 0)
    return;

  TRect limit = FBitmap->BoundsRect();
  if (FClip && !IntersectRect(limit, limit, FClip->Bounds())) return;
  int left = std::max(plan.Cols.DestFirst, limit.Left);
  int right = std::min(plan.Cols.DestEnd(), limit.Right);
  int top = std::max(plan.Rows.DestFirst, limit.Top);
  int bottom = std::min(plan.Rows.DestEnd(), limit.Bottom);
  plan.Cols.TrimToSource(left, right, source.Width());
  plan.Rows.TrimToSource(top, bottom, source.Height());
  if (left >= right || top >= bottom) return;
  plan.Area = {left, top, right, bottom};

  // The pixels the copy writes: its area within the clip region.
  const TRegion written = FClip ? *FClip & TRegion(plan.Area) : TRegion(plan.Area);
  if (FCoverage) *FCoverage |= written;
  if (heldBack) {
    FHeld->Region |= written;
    return;
  }
  // Its boxes, grouped in bands of equal rows (the order a region keeps).
  const std::vector<TRect> boxes = written.Rects();
  if (boxes.empty()) return;

  // The source pixels the copy reads, as a rectangle.
  const int s0 = plan.Cols.SourceOf(left), s1 = plan.Cols.SourceOf(right - 1);
  const int t0 = plan.Rows.SourceOf(top), t1 = plan.Rows.SourceOf(bottom - 1);
  const TRect read{std::min(s0, s1), std::min(t0, t1), std::max(s0, s1) + 1, std::max(t0, t1) + 1};

  const TSourceView direct{source.Pixels() + size_t(read.Top) * size_t(source.Width()) + read.Left,
                           size_t(source.Width()), read.Left, read.Top, source.Width() - read.Left};
  TRect overlap;
  if (&source != FBitmap || !IntersectRect(overlap, read, plan.Area)) {
    CopyMapped(*FBitmap, boxes, plan, direct, {});
    return;
  }
  // Onto itself: in place, when one direction per axis reads every source
  // pixel before it is overwritten (shifts, squeezes, stretches away from
  // their source) ...
  const auto columnsForward = SafeForward(plan.Cols, left, right);
  const auto rowsForward = SafeForward(plan.Rows, top, bottom);
  if (columnsForward && rowsForward) {
    CopyMapped(*FBitmap, boxes, plan, direct, {*rowsForward, *columnsForward});
    return;
  }
  // ... otherwise from a copy of the source pixels taken first.
  thread_local std::vector<TPixel> scratch;
  scratch.resize(size_t(read.Width()) * size_t(read.Height()));
  for (int y = read.Top; y < read.Bottom; ++y)
    std::memcpy(scratch.data() + size_t(y - read.Top) * size_t(read.Width()),
                source.Pixels() + size_t(y) * size_t(source.Width()) + read.Left,
                size_t(read.Width()) * sizeof(TPixel));
  CopyMapped(*FBitmap, boxes, plan,
             {scratch.data(), size_t(read.Width()), read.Left, read.Top, read.Width()}, {});
}

}  // namespace vemlo

#include "raster/RegionMerge.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace vemlo {

namespace {

// mask holds ~0 where a pixel comes from inside, 0 where from outside.
void SelectRowPortably(TPixel* out, const TPixel* outside, const TPixel* inside, const TPixel* mask,
                       int from, int count) {
  for (int x = from; x < count; ++x) out[x] = (outside[x] & ~mask[x]) | (inside[x] & mask[x]);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) inline __m256i LoadEight(const TPixel* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) void SelectRowEightAtATime(TPixel* out, const TPixel* outside,
                                                           const TPixel* inside, const TPixel* mask,
                                                           int count) {
  int x = 0;
  for (; x + 8 <= count; x += 8)
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + x),
        _mm256_blendv_epi8(LoadEight(outside + x), LoadEight(inside + x), LoadEight(mask + x)));
  SelectRowPortably(out, outside, inside, mask, x, count);
}

bool CanSelectEightAtATime() {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2;
}
#else
void SelectRowEightAtATime(TPixel* out, const TPixel* outside, const TPixel* inside,
                           const TPixel* mask, int count) {
  SelectRowPortably(out, outside, inside, mask, 0, count);
}
bool CanSelectEightAtATime() {
  return false;
}
#endif

}  // namespace

void MergeThroughRegion(TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside,
                        const TRegion& region) {
  const int w = Dest.Width(), h = Dest.Height();
  if (Outside.Width() != w || Outside.Height() != h || Inside.Width() != w || Inside.Height() != h)
    throw ERasterError("Bitmaps of different sizes cannot be merged");
  const bool eightAtATime = CanSelectEightAtATime();
  std::vector<TPixel> mask(static_cast<size_t>(w));
  int done = 0;  // rows above are written
  const auto copyOutside = [&](int until) {
    for (; done < until; ++done)
      if (&Dest != &Outside)
        std::memcpy(Dest.RowPixels(done), Outside.RowPixels(done), size_t(w) * sizeof(TPixel));
  };
  const auto selectBand = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      if (eightAtATime)
        SelectRowEightAtATime(Dest.RowPixels(y), Outside.RowPixels(y), Inside.RowPixels(y),
                              mask.data(), w);
      else
        SelectRowPortably(Dest.RowPixels(y), Outside.RowPixels(y), Inside.RowPixels(y), mask.data(),
                          0, w);
    }
  };
  // Rectangles come band by band: a band's mask is built from its
  // rectangles, then its rows are chosen through it.
  TRect band{0, 0, 0, 0};
  bool inBand = false;
  const auto finishBand = [&] {
    if (!inBand) return;
    copyOutside(band.Top);
    selectBand(band.Top, band.Bottom);
    done = band.Bottom;
    inBand = false;
  };
  region.ForEachRect([&](const TRect& r) {
    const int top = std::clamp(r.Top, 0, h), bottom = std::clamp(r.Bottom, 0, h);
    const int left = std::clamp(r.Left, 0, w), right = std::clamp(r.Right, 0, w);
    if (top >= bottom || left >= right) return;
    if (!inBand || top != band.Top || bottom != band.Bottom) {
      finishBand();
      band = {0, top, 0, bottom};
      std::fill(mask.begin(), mask.end(), TPixel{0});
      inBand = true;
    }
    std::fill(mask.begin() + left, mask.begin() + right, ~TPixel{0});
  });
  finishBand();
  copyOutside(h);
}

}  // namespace vemlo

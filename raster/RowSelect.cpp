/*
 * Picks each pixel of a row from one of two rows by a mask, using AVX2 where the processor has it
 * and plain bit operations elsewhere.
 */
#include "raster/RowSelect.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace vemlo {

namespace {

void SelectRowPortably(TPixel* out, const TPixel* outside, const TPixel* inside, const TPixel* mask,
                       int from, int count) {
  for (int x = from; x < count; ++x) out[x] = (outside[x] & ~mask[x]) | (inside[x] & mask[x]);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) inline __m256i LoadEight(const TPixel* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Call only after CanSelectEightAtATime has returned true, since it runs AVX2 instructions.
__attribute__((target("avx2"))) void SelectRowEightAtATime(TPixel* out, const TPixel* outside,
                                                           const TPixel* inside, const TPixel* mask,
                                                           int count) {
  int x = 0;
  // The blend tests only the top bit of each mask byte, the portable loop every bit: they are sure
  // to agree only for mask bytes 0 and 0xFF.
  for (; x + 8 <= count; x += 8)
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + x),
        _mm256_blendv_epi8(LoadEight(outside + x), LoadEight(inside + x), LoadEight(mask + x)));
  // With count 19 the loop stops at x = 16, leaving pixels 16 to 18.
  SelectRowPortably(out, outside, inside, mask, x, count);
}

bool CanSelectEightAtATime() {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2;
}
#else
// Lets SelectRow compile unchanged; the check below keeps it from being called there.
void SelectRowEightAtATime(TPixel* out, const TPixel* outside, const TPixel* inside,
                           const TPixel* mask, int count) {
  SelectRowPortably(out, outside, inside, mask, 0, count);
}
bool CanSelectEightAtATime() {
  return false;
}
#endif

}  // namespace

void SelectRow(TPixel* out, const TPixel* outside, const TPixel* inside, const TPixel* mask,
               int count) {
  if (CanSelectEightAtATime())
    SelectRowEightAtATime(out, outside, inside, mask, count);
  else
    SelectRowPortably(out, outside, inside, mask, 0, count);
}

}  // namespace vemlo

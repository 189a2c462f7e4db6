#include "raster/MulDiv.h"

#include <cstdint>
#include <limits>

namespace vemlo {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t product = int64_t{a} * b;
  const bool negative = (product < 0) != (c < 0);
  // Work on magnitudes so that the half rounds away from zero on both sides.
  const uint64_t num = product < 0 ? uint64_t(0) - uint64_t(product) : uint64_t(product);
  const uint64_t den = c < 0 ? uint64_t(0) - uint64_t(int64_t{c}) : uint64_t(c);
  const uint64_t q = (num + den / 2) / den;
  if (q > uint64_t(std::numeric_limits<int>::max()) + (negative ? 1u : 0u)) return -1;
  return negative ? int(-int64_t(q)) : int(q);
}

}  // namespace vemlo

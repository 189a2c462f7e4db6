/*
 * Each draw steps the shared seed, then scales it through a 64-bit product.
 */
#include "effects/Random.h"

namespace vemlo {

uint32_t RandomSeed = 0;

int RandomInt(int n) {
  RandomSeed = RandomSeed * 134775813u + 1u;
  return int((uint64_t(uint32_t(n)) * RandomSeed) >> 32);
}

}  // namespace vemlo

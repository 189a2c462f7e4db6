#pragma once

// The order of a shuffled slideshow: pass after pass through the pictures,
// each pass a new random permutation of them. With two pictures or more the
// same picture never comes twice in a row, not even where one pass ends
// and the next begins. The whole order follows from the count and the
// seed, so a run can be repeated.

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace vemlo {

class TShuffleOrder {
 public:
  TShuffleOrder(size_t count, uint64_t seed);

  size_t Count() const { return FCount; }
  // The picture (0 to Count - 1) at position n of the order: pass n / Count,
  // place n % Count. Raises std::out_of_range when there are no pictures.
  size_t At(size_t position);
  // Pass k of the order, empty when there are no pictures.
  std::span<const size_t> Pass(size_t k);

 private:
  void AddPass();
  size_t Below(size_t n);  // a random number from 0 to n - 1

  size_t FCount;
  std::mt19937_64 FRandom;
  std::vector<size_t> FOrder;  // the passes made so far, one after another
};

}  // namespace vemlo

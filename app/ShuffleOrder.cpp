#include "app/ShuffleOrder.h"

#include <numeric>
#include <stdexcept>
#include <utility>

namespace vemlo {

TShuffleOrder::TShuffleOrder(size_t count, uint64_t seed) : FCount(count), FRandom(seed) {}

size_t TShuffleOrder::At(size_t position) {
  if (FCount == 0) throw std::out_of_range("no pictures to shuffle");
  return Pass(position / FCount)[position % FCount];
}

std::span<const size_t> TShuffleOrder::Pass(size_t k) {
  if (FCount == 0) return {};
  while (FOrder.size() / FCount <= k) AddPass();
  return std::span<const size_t>(FOrder).subspan(k * FCount, FCount);
}

// The product's upper half: the engine's numbers are the same everywhere,
// where the standard distributions may differ between libraries.
size_t TShuffleOrder::Below(size_t n) {
  return size_t((static_cast<unsigned __int128>(FRandom()) * n) >> 64);
}

void TShuffleOrder::AddPass() {
  const size_t start = FOrder.size();
  FOrder.resize(start + FCount);
  const auto pass = FOrder.begin() + std::ptrdiff_t(start);
  std::iota(pass, FOrder.end(), size_t{0});
  for (size_t i = FCount; i > 1; --i)
    std::swap(pass[std::ptrdiff_t(i - 1)], pass[std::ptrdiff_t(Below(i))]);
  // The last picture of the pass before does not open this one: it changes
  // places with one of the others.
  if (start > 0 && FCount > 1 && pass[0] == FOrder[start - 1])
    std::swap(pass[0], pass[std::ptrdiff_t(1 + Below(FCount - 1))]);
}

}  // namespace vemlo

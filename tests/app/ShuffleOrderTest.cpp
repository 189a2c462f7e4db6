// The shuffled order, without a window: a permutation on every pass, no
// picture twice in a row, the same order for the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "app/ShuffleOrder.h"

namespace vemlo {
namespace {

std::vector<size_t> FirstPositions(TShuffleOrder& order, size_t n) {
  std::vector<size_t> shown;
  for (size_t p = 0; p < n; ++p) shown.push_back(order.At(p));
  return shown;
}

TEST(ShuffleOrder, EveryPassIsAPermutationAndNoPictureComesTwiceInARow) {
  for (const size_t count : {size_t{1}, size_t{2}, size_t{3}, size_t{16}, size_t{500}}) {
    for (const uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{4294967295}}) {
      TShuffleOrder order(count, seed);
      EXPECT_EQ(order.Count(), count);
      // Enough passes for small counts to meet every pass boundary there is.
      const size_t passes = count <= 3 ? 200 : 20;
      std::vector<size_t> all(count);
      std::iota(all.begin(), all.end(), size_t{0});
      for (size_t k = 0; k < passes; ++k) {
        std::vector<size_t> pass(order.Pass(k).begin(), order.Pass(k).end());
        std::sort(pass.begin(), pass.end());
        ASSERT_EQ(pass, all) << "count " << count << " seed " << seed << " pass " << k;
      }
      const std::vector<size_t> shown = FirstPositions(order, passes * count);
      for (size_t p = 1; count >= 2 && p < shown.size(); ++p)
        ASSERT_NE(shown[p], shown[p - 1])
            << "count " << count << " seed " << seed << " position " << p;
    }
  }
}

TEST(ShuffleOrder, NoPicturesGiveNoPositions) {
  TShuffleOrder order(0, 7);
  EXPECT_EQ(order.Count(), 0u);
  EXPECT_TRUE(order.Pass(0).empty());
  EXPECT_TRUE(order.Pass(3).empty());
  EXPECT_THROW(order.At(0), std::out_of_range);
}

TEST(ShuffleOrder, OnePictureIsEveryPosition) {
  TShuffleOrder order(1, 7);
  EXPECT_EQ(FirstPositions(order, 5), (std::vector<size_t>{0, 0, 0, 0, 0}));
}

TEST(ShuffleOrder, TwoPicturesAlternate) {
  // Each pass is one of the two orders, and the pass after begins with the
  // picture the one before did not end with: they alternate throughout.
  for (const uint64_t seed : {uint64_t{0}, uint64_t{9}, uint64_t{123456}}) {
    TShuffleOrder order(2, seed);
    const std::vector<size_t> shown = FirstPositions(order, 40);
    for (size_t p = 2; p < shown.size(); ++p) EXPECT_EQ(shown[p], shown[p - 2]) << seed;
  }
}

TEST(ShuffleOrder, TheSameSeedGivesTheSameOrderAndOthersDiffer) {
  const size_t count = 50;
  TShuffleOrder a(count, 42), b(count, 42);
  const std::vector<size_t> first = FirstPositions(a, 4 * count);
  EXPECT_EQ(FirstPositions(b, 4 * count), first);
  // Asked for in another order, the positions are the same.
  TShuffleOrder c(count, 42);
  for (size_t p = 4 * count; p-- > 0;) ASSERT_EQ(c.At(p), first[p]) << p;
  // Other seeds: other orders, and the passes of one run differ too.
  for (const uint64_t seed : {uint64_t{0}, uint64_t{43}, uint64_t{1} << 31}) {
    TShuffleOrder other(count, seed);
    EXPECT_NE(FirstPositions(other, 4 * count), first) << seed;
  }
  EXPECT_FALSE(std::equal(a.Pass(0).begin(), a.Pass(0).end(), a.Pass(1).begin()));
  // Not the list's own order either.
  std::vector<size_t> listed(count);
  std::iota(listed.begin(), listed.end(), size_t{0});
  EXPECT_FALSE(std::equal(listed.begin(), listed.end(), a.Pass(0).begin()));
}

}  // namespace
}  // namespace vemlo

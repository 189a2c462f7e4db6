/*
 * Pins down the generator behind RandomInt: each call replaces RandomSeed by seed * 134775813 + 1
 * modulo 2^32, then scales that new seed to the range.
 */
#include <gtest/gtest.h>

#include "effects/Random.h"

namespace vemlo {
namespace {

class RandomTest : public ::testing::Test {
 protected:
  // RandomSeed is global, so each test puts back the value it found.
  void SetUp() override { saved = RandomSeed; }
  void TearDown() override { RandomSeed = saved; }
  uint32_t saved = 0;
};

TEST_F(RandomTest, StylesDrawnFromTheStartingSeed) {
  RandomSeed = 0;
  std::vector<int> styles;
  // From seed 0 the next seed is 1, and 150 * 1 >> 32 is 0, hence style 1.
  for (int i = 0; i < 5; ++i) styles.push_back(RandomInt(150) + 1);
  EXPECT_EQ(styles, (std::vector<int>{1, 5, 130, 31, 41}));
}

TEST_F(RandomTest, EveryCallAdvancesTheSeedEvenForRangesOfZeroAndOne) {
  RandomSeed = 0;
  EXPECT_EQ(RandomInt(0), 0);
  EXPECT_EQ(RandomSeed, 1u);
  EXPECT_EQ(RandomInt(1), 0);
  EXPECT_EQ(RandomSeed, 134775814u);
  RandomSeed = 0xFFFFFFFFu;
  RandomInt(7);
  EXPECT_EQ(RandomSeed, uint32_t(0xFFFFFFFFull * 134775813ull + 1));
}

TEST_F(RandomTest, ResultIsTheUpperHalfOfTheProduct) {
  for (uint32_t seed : {0u, 12345u, 0x80000000u, 0xFFFFFFFEu}) {
    RandomSeed = seed;
    const uint32_t next = seed * 134775813u + 1u;
    const int r = RandomInt(1000);
    EXPECT_EQ(r, int((1000ull * next) >> 32));
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 1000);
  }
}

}  // namespace
}  // namespace vemlo

// Region set operations against the obvious definition: a grid of booleans,
// one per pixel. Each seed builds random rectangle sets and combines them by
// union, intersection and exclusive-or, checking the region after every step.
// A failure names its seed; VEMLO_REGION_SEED=<seed> runs that seed alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "raster/Region.h"

namespace vemlo {
namespace {

// Rectangles lie within [-4, 36) on both axes; the grid reaches a little
// beyond, so a pixel a region must not hold is seen too.
constexpr int Lowest = -4, Highest = 36;
constexpr int GridLow = Lowest - 2, GridHigh = Highest + 2;
constexpr int GridSide = GridHigh - GridLow;

struct TGrid {
  std::vector<bool> Cells = std::vector<bool>(GridSide * GridSide, false);

  bool At(int x, int y) const { return Cells[size_t((y - GridLow) * GridSide + (x - GridLow))]; }
  void Set(int x, int y, bool value) {
    Cells[size_t((y - GridLow) * GridSide + (x - GridLow))] = value;
  }
};

// The draws are plain remainders of mt19937's output, which the standard
// fixes, so a seed replays the same sets everywhere.
class TDraws {
 public:
  explicit TDraws(uint32_t seed) : FRng(seed) {}
  int Below(int n) { return int(FRng() % uint32_t(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }

 private:
  std::mt19937 FRng;
};

// Up to six rectangles, some of them empty (zero width or height), so that
// the region's handling of empty input is exercised too.
std::vector<TRect> RandomRects(TDraws& draws) {
  std::vector<TRect> rects(size_t(draws.Below(7)));
  for (TRect& r : rects) {
    r.Left = draws.Between(Lowest, Highest - 1);
    r.Top = draws.Between(Lowest, Highest - 1);
    r.Right = draws.Between(r.Left, Highest);
    r.Bottom = draws.Between(r.Top, Highest);
  }
  return rects;
}

TGrid GridOf(const std::vector<TRect>& rects) {
  TGrid grid;
  for (const TRect& r : rects)
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) grid.Set(x, y, true);
  return grid;
}

std::string Describe(const std::vector<TRect>& rects) {
  std::ostringstream text;
  for (const TRect& r : rects)
    text << " (" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
  return rects.empty() ? " none" : text.str();
}

// The region holds exactly the grid's pixels, keeps its invariant, and its
// area and bounds agree with them.
::testing::AssertionResult MatchesGrid(const TRegion& region, const TGrid& grid) {
  if (!region.SelfCheck())
    return ::testing::AssertionFailure() << "the region breaks its invariant";
  long long area = 0;
  TRect bounds{GridHigh, GridHigh, GridLow, GridLow};
  for (int y = GridLow; y < GridHigh; ++y)
    for (int x = GridLow; x < GridHigh; ++x) {
      if (region.Contains(x, y) != grid.At(x, y))
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << (grid.At(x, y) ? "missing" : "extra");
      if (!grid.At(x, y)) continue;
      ++area;
      bounds = {std::min(bounds.Left, x), std::min(bounds.Top, y), std::max(bounds.Right, x + 1),
                std::max(bounds.Bottom, y + 1)};
    }
  if (region.Area() != area)
    return ::testing::AssertionFailure() << "area " << region.Area() << ", expected " << area;
  if (area == 0) bounds = TRect{};
  if (region.Bounds() != bounds) return ::testing::AssertionFailure() << "bounds differ";
  return ::testing::AssertionSuccess();
}

enum class TOperation { Union, Intersection, ExclusiveOr };

// One seed: a region from a random set, then up to five more sets joined to
// it, each by a random operation.
::testing::AssertionResult RunSeed(uint32_t seed) {
  TDraws draws(seed);
  std::vector<TRect> rects = RandomRects(draws);
  TRegion region = TRegion::FromRects(rects);
  TGrid grid = GridOf(rects);
  if (auto result = MatchesGrid(region, grid); !result)
    return result << " after building from" << Describe(rects);
  if (TRegion::FromRectsBySweep(rects) != region)
    return ::testing::AssertionFailure() << "the sweep differs, building from" << Describe(rects);
  const int steps = draws.Between(1, 5);
  for (int step = 1; step <= steps; ++step) {
    const auto operation = TOperation(draws.Below(3));
    rects = RandomRects(draws);
    const TRegion other = TRegion::FromRects(rects);
    const TGrid otherGrid = GridOf(rects);
    const char* name = "";
    TCombineMode mode{};
    TRegion combined;
    switch (operation) {
      case TOperation::Union:
        name = "union with";
        mode = TCombineMode::Or;
        combined = region | other;
        break;
      case TOperation::Intersection:
        name = "intersection with";
        mode = TCombineMode::And;
        combined = region & other;
        break;
      case TOperation::ExclusiveOr:
        name = "exclusive-or with";
        mode = TCombineMode::Xor;
        combined = region ^ other;
        break;
    }
    for (size_t i = 0; i < grid.Cells.size(); ++i) {
      const bool a = grid.Cells[i], b = otherGrid.Cells[i];
      grid.Cells[i] = operation == TOperation::Union          ? (a || b)
                      : operation == TOperation::Intersection ? (a && b)
                                                              : (a != b);
    }
    auto result = MatchesGrid(combined, grid);
    if (result && CombineRgn(region, other, mode) != combined)
      result = ::testing::AssertionFailure() << "CombineRgn differs from the operator";
    if (!result) return result << " at step " << step << ", " << name << Describe(rects);
    region = combined;
  }
  return ::testing::AssertionSuccess();
}

TEST(RegionOracle, SetOperationsMatchAGridOfPixels) {
  std::vector<uint32_t> seeds;
  if (const char* only = std::getenv("VEMLO_REGION_SEED"); only && *only)
    seeds.push_back(uint32_t(std::strtoul(only, nullptr, 10)));
  else
    for (uint32_t seed = 1; seed <= 1000; ++seed) seeds.push_back(seed);
  for (uint32_t seed : seeds)
    ASSERT_TRUE(RunSeed(seed)) << "seed " << seed
                               << " (run it alone with VEMLO_REGION_SEED=" << seed << ")";
}

// Many rectangles of one of three kinds: anywhere, narrow columns that
// overlap or touch their neighbours, or rows that do, with random ends (the
// shapes of shreds and blinds).
std::vector<TRect> ManyRects(TDraws& draws) {
  std::vector<TRect> rects;
  const int kind = draws.Below(3);
  if (kind == 0) {
    rects.resize(size_t(draws.Between(1, 200)));
    for (TRect& r : rects) {
      r.Left = draws.Between(Lowest, Highest - 1);
      r.Top = draws.Between(Lowest, Highest - 1);
      r.Right = draws.Between(r.Left, std::min(Highest, r.Left + 8));
      r.Bottom = draws.Between(r.Top, Highest);
    }
    return rects;
  }
  const int step = draws.Between(1, 3), thickness = draws.Between(step, step + 2);
  for (int a = Lowest; a + thickness <= Highest; a += step) {
    int from = draws.Between(Lowest, Highest), to = draws.Between(Lowest, Highest);
    if (from > to) std::swap(from, to);
    rects.push_back(kind == 1 ? TRect{a, from, a + thickness, to}
                              : TRect{from, a, to, a + thickness});
  }
  return rects;
}

TEST(RegionOracle, TheSweepBuildsTheRegionOfManyRectangles) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    TDraws draws(seed);
    const std::vector<TRect> rects = ManyRects(draws);
    const TRegion swept = TRegion::FromRectsBySweep(rects);
    ASSERT_TRUE(MatchesGrid(swept, GridOf(rects))) << "seed " << seed << ":" << Describe(rects);
    // Equal to pixman's own: the same bands, joined the same way.
    ASSERT_TRUE(swept == TRegion::FromRects(rects)) << "seed " << seed << ":" << Describe(rects);
  }
}

TEST(RegionOracle, TheSweepHandsVeryWideSetsToPixman) {
  const std::vector<TRect> rects = {
      {-2000000, 0, -1999990, 4}, {5, 2, 9, 6}, {1999990, 3, 2000000, 5}, {7, 0, 7, 9}};
  const TRegion swept = TRegion::FromRectsBySweep(rects);
  EXPECT_TRUE(swept.SelfCheck());
  EXPECT_TRUE(swept == TRegion::FromRects(rects));
  EXPECT_EQ(swept.Area(), 40 + 16 + 20);
  EXPECT_TRUE(TRegion::FromRectsBySweep({}).IsEmpty());
}

}  // namespace
}  // namespace vemlo

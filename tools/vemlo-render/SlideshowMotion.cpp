#include "tools/vemlo-render/SlideshowMotion.h"

#include <algorithm>

namespace vemlo {
namespace {

constexpr double Growth = 0.06;

// A well-mixed number from the seed and the picture (splitmix64's steps),
// kept apart from the shared generator so that the styles drawn stay those
// of the seed.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

TMotion MotionAt(uint32_t seed, int picture, double u, int width, int height) {
  static const int Directions[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                       {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  const int* d = Directions[Mix((uint64_t(seed) << 32) | uint32_t(picture)) % 8];
  u = std::clamp(u, 0.0, 1.0);
  TMotion m;
  m.Zoom = 1 + Growth * u;
  // The grown frame shows 1 / zoom of the picture; its centre may move by
  // half of what is left over and still show no edge.
  const double reach = (1 - 1 / m.Zoom) / 2;
  m.CenterX = width / 2.0 + d[0] * reach * width;
  m.CenterY = height / 2.0 + d[1] * reach * height;
  return m;
}

}  // namespace vemlo

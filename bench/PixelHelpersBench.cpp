// The two pixel helpers of the fade and pivot styles on their own, beside a
// plain full-frame copy of the same size: compare the times within one run.
// Each iteration takes the next percent (blend) or angle (rotation) of a
// sweep, as a transition at the default step does.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>
#include <random>

#include "effects/FadePivot.h"

namespace vemlo {
namespace {

TBitmap Noise(int width, int height, uint32_t seed) {
  std::mt19937 rng(seed);
  TBitmap b(width, height);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) b.Pixels()[i] = rng();
  return b;
}

int NextProgress(int progress) {
  return progress + 4 >= 100 ? 4 : progress + 4;
}

void BM_Copy(benchmark::State& state) {
  const TBitmap source = Noise(int(state.range(0)), int(state.range(1)), 1);
  TBitmap dest(source.Width(), source.Height());
  for (auto _ : state) {
    dest.Canvas().DrawBitmap(0, 0, source);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}

void BM_Blend(benchmark::State& state) {
  const TBitmap source = Noise(int(state.range(0)), int(state.range(1)), 1);
  TBitmap dest = Noise(source.Width(), source.Height(), 2);
  int progress = 0;
  for (auto _ : state) {
    progress = NextProgress(progress);
    BlendBitmaps(dest, source, progress);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}

// range(2): the pivot corner, 0 top left, 1 bottom left, 2 top right, 3 bottom right.
void BM_Rotate(benchmark::State& state) {
  const TBitmap source = Noise(int(state.range(0)), int(state.range(1)), 1);
  TBitmap dest = Noise(source.Width(), source.Height(), 2);
  const int corner = int(state.range(2));
  const int px = corner < 2 ? -1 : source.Width(), py = corner % 2 == 0 ? -1 : source.Height();
  const int sign = corner == 0 || corner == 3 ? 1 : -1;
  int progress = 0;
  for (auto _ : state) {
    progress = NextProgress(progress);
    const long double angle =
        (long double)(sign * (100 - progress)) * std::numbers::pi_v<long double> / 200;
    RotateBitmap(dest, source, px, py, angle);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}

BENCHMARK(BM_Copy)->Args({774, 600})->Args({1920, 1080});
BENCHMARK(BM_Blend)->Args({774, 600})->Args({1920, 1080});
BENCHMARK(BM_Rotate)->ArgsProduct({{1920}, {1080}, {0, 1, 2, 3}});
BENCHMARK(BM_Copy)->Args({774, 600})->Args({1920, 1080});

}  // namespace
}  // namespace vemlo

BENCHMARK_MAIN();

// How closely a default run keeps its pace: 25 steps of 40 ms should take one
// second, so a view that keeps up achieves 25 steps per second. Measured
// headless (SDL's dummy display), with the real view, worker thread, paint
// handshake and presentation.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "framework/Application.h"
#include "framework/TickCount.h"
#include "view/TransitionView.h"

namespace vemlo {
namespace {

TBitmap Gradient(int width, int height, int seed) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.At(x, y) = PixelFromRGB(uint8_t(x + seed), uint8_t(y * 3), uint8_t(x ^ y));
  return b;
}

void BenchDefaultRun(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1)), style = int(state.range(2));
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  TApplication app;
  TForm* form = app.CreateForm<TForm>();
  form->SetBounds(0, 0, width, height);
  form->Show();
  TTransitionView view(form);
  view.SetStyle(style);
  int steps = 0;
  view.OnProgress = [&](TObject*) { ++steps; };
  int seed = 0;
  double seconds = 0;
  int totalSteps = 0;
  for (auto _ : state) {
    view.Picture().SetGraphic(
        std::make_unique<TBitmapGraphic>(Gradient(width, height, seed += 50)));
    steps = 0;
    const uint32_t t0 = GetTickCount();
    view.StartTransition();
    while (view.Running()) app.HandleMessage(true, 5);
    seconds += (GetTickCount() - t0) / 1000.0;
    totalSteps += steps;
  }
  state.counters["steps_per_second"] = totalSteps / seconds;
  state.counters["pace"] = totalSteps / seconds / 25.0;  // 1.0 keeps the pace exactly
}

BENCHMARK(BenchDefaultRun)
    ->ArgNames({"w", "h", "style"})
    ->Args({774, 600, 51})
    ->Args({1920, 1080, 51})
    ->Args({1920, 1080, 118})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vemlo

BENCHMARK_MAIN();

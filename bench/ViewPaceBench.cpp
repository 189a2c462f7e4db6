// How closely a default run keeps its pace: 25 steps of 40 ms should take one
// second, so a view that keeps up achieves 25 steps per second. Measured
// headless (SDL's dummy display), with the real view, worker thread, paint
// handshake and presentation.
//
// Beside it, the user-interface thread's work to put one frame on the
// screen (painting the view, composing the form, presenting), as a ratio to
// one full-frame copy of the view's size timed in the same run ("ui_copies"),
// and the time StartTransition takes ("start_ms").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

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

constexpr int IdleCalls = 200;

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
  using TClock = std::chrono::steady_clock;
  TClock::duration working{}, copying{};
  TBitmap copySource = Gradient(width, height, 7), copyTarget(width, height);
  TClock::duration starting{};
  // One run as the loop below makes it; a run's first step follows its start
  // at once, each further step follows the one before by the delay.
  const auto run = [&] {
    view.Picture().SetGraphic(
        std::make_unique<TBitmapGraphic>(Gradient(width, height, seed += 50)));
    steps = 0;
    const uint32_t t0 = GetTickCount();
    const auto startAt = TClock::now();
    view.StartTransition();
    starting += TClock::now() - startAt;
    // The loop's work, not its waiting: every call that handles what is
    // there without waiting is timed, and the loop sleeps between them. A
    // call that finds nothing costs something too (SDL's event pump); that
    // cost, measured before the run, is taken off for each such call.
    app.ProcessMessages();
    const auto idleStart = TClock::now();
    for (int i = 0; i < IdleCalls; ++i) app.HandleMessage(false);
    const auto idleCall = (TClock::now() - idleStart) / IdleCalls;
    while (view.Running()) {
      const auto start = TClock::now();
      const bool handled = app.HandleMessage(false);
      working += TClock::now() - start;
      if (handled) continue;
      working -= std::min(idleCall, TClock::now() - start);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    seconds += (GetTickCount() - t0) / 1000.0;
    totalSteps += steps;
  };
  // A slideshow's runs after its first: the view's bitmaps exist already.
  // The first run of a view pays for fresh memory, which on virtual
  // machines costs far more than the copies into it.
  run();
  working = starting = {};
  seconds = 0;
  totalSteps = 0;
  for (auto _ : state) {
    run();
    for (int i = 0; i < steps; ++i) {
      const auto start = TClock::now();
      copyTarget.Canvas().DrawBitmap(0, 0, copySource);
      benchmark::DoNotOptimize(copyTarget.Pixels());
      copying += TClock::now() - start;
    }
  }
  state.counters["start_ms"] =
      std::chrono::duration<double, std::milli>(starting).count() / double(state.iterations());
  state.counters["steps_per_second"] = totalSteps / seconds;
  state.counters["pace"] = totalSteps / seconds / 25.0;  // 1.0 keeps the pace exactly
  state.counters["ui_ms_per_frame"] =
      totalSteps ? std::chrono::duration<double, std::milli>(working).count() / totalSteps : 0;
  state.counters["ui_copies"] =
      copying.count() ? double(working.count()) / double(copying.count()) : 0;
}

BENCHMARK(BenchDefaultRun)
    ->ArgNames({"w", "h", "style"})
    ->Args({774, 600, 51})
    ->Args({1920, 1080, 51})
    ->Args({1920, 1080, 118})
    ->Args({3840, 2160, 51})
    ->Args({3840, 2160, 118})
    ->Args({3840, 2160, 130})
    // The costliest compositions at 3840 x 2160 (see vemlo-bench): a pivot,
    // and the stretching style that led before.
    ->Args({3840, 2160, 122})
    ->Args({3840, 2160, 13})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vemlo

BENCHMARK_MAIN();

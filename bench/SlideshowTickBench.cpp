// How long the slideshow's user-interface thread is held by one timer tick
// when the next picture is a 6000 x 4000 photo: the tick loads the picture
// (unless it was read ahead during the pause) and starts its transition.
// Each iteration waits out the pause first: the running transition ends and
// the read-ahead, if any, finishes. Reported per tick in milliseconds, as
// the longest of the run, and as full-frame copies of the screen's size
// (a plain copy measured in the same run).
//
// Run it on the screen it is about: under Xvfb with a 1920 x 1080 screen,
//   xvfb-run -s "-screen 0 1920x1080x24" build/bench/vemlo-tick-bench
// (headless, SDL's dummy display is 1024 x 768).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "app/EmbeddedPictures.h"
#include "app/Unit1.h"
#include "codecs/FileBytes.h"
#include "codecs/JpegEncoder.h"
#include "framework/Application.h"
#include "framework/Screen.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

// A photo-like picture: smooth gradients under fine noise, so that it does
// not compress to nothing.
TBitmap Photo(int width, int height, unsigned seed) {
  TBitmap photo(width, height);
  std::minstd_rand noise(seed);
  for (int y = 0; y < height; ++y) {
    TPixel* row = photo.RowPixels(y);
    for (int x = 0; x < width; ++x) {
      const int n = int(noise() % 24);
      row[x] = PixelFromRGB(uint8_t((x * 255 / width + n + seed * 40) & 255),
                            uint8_t((y * 255 / height + n) & 255), uint8_t((x ^ y) / 64 + n));
    }
  }
  return photo;
}

// Three photos in a folder of their own, written once.
const fs::path& PhotoFolder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / ("vemlo-tick-bench-" + std::to_string(getpid()));
    fs::create_directories(f);
    for (unsigned n = 0; n < 3; ++n)
      WriteFileAtomically(f / ("photo" + std::to_string(n) + ".jpg"),
                          EncodeJpeg(Photo(6000, 4000, n), 90));
    return f;
  }();
  return folder;
}

double MillisecondsOfCopy(const TRect& screen) {
  TBitmap from(screen.Width(), screen.Height()), to(screen.Width(), screen.Height());
  double best = 1e9;
  for (int i = 0; i < 20; ++i) {
    const auto t0 = TClock::now();
    to.Canvas().DrawBitmap(0, 0, from);
    best = std::min(best, std::chrono::duration<double, std::milli>(TClock::now() - t0).count());
  }
  return best;
}

void BenchTick(benchmark::State& state) {
  const bool fit = state.range(0) != 0, readAhead = state.range(1) != 0;
  if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  const fs::path folder = PhotoFolder();
  TApplication app;
  app.SetTitle("vemlo-tick-bench-" + std::to_string(getpid()));
  TSlideshowSetup setup{folder / "program", {}, folder / "settings.reg",
                        EmbeddedPictures(), {}, readAhead};
  setup.Options.Folder = folder;
  setup.Options.Fit = fit;
  setup.Options.IntervalMs = TTimer::MaxWait;  // the bench ticks itself
  TForm1* form = app.CreateForm<TForm1>(setup);
  form->Show();
  const double copyMs = MillisecondsOfCopy(ScreenRect());

  double total = 0, longest = 0;
  for (auto _ : state) {
    // The pause: the transition runs out, the next picture is read ahead.
    while (form->TransitionView1->Running() || form->ReadAhead().Loading())
      app.HandleMessage(true, 5);
    const auto t0 = TClock::now();
    form->Timer1Timer(form);
    const double ms = std::chrono::duration<double, std::milli>(TClock::now() - t0).count();
    state.SetIterationTime(ms / 1000);
    total += ms;
    longest = std::max(longest, ms);
  }
  form->Close();
  state.counters["tick_ms"] = total / double(state.iterations());
  state.counters["longest_ms"] = longest;
  state.counters["copies"] = total / double(state.iterations()) / copyMs;
}

BENCHMARK(BenchTick)
    ->ArgNames({"fit", "read_ahead"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemlo

BENCHMARK_MAIN();

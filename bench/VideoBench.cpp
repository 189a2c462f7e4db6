// What a slideshow video costs: a 1920 x 1080, 30 fps H.264 video of three
// photo-like pictures (one second each, one-second transitions: 150 frames),
// as frames per second, as a ratio to real time (above 1: faster than the
// video plays), and how the work splits between the composing thread and
// the encoding thread, each timed on its own thread without its waits.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "codecs/PngEncoder.h"
#include "raster/Bitmap.h"
#include "tools/vemlo-render/Slideshow.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

constexpr int Width = 1920, Height = 1080, Fps = 30;

// Smooth colours under light noise: about what a camera gives.
TBitmap PhotoLike(int seed) {
  TBitmap b(Width, Height);
  std::mt19937 random(static_cast<uint32_t>(seed));
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const int r = (x * 255 / Width + seed * 80) % 256, g = y * 255 / Height,
                b2 = ((x + y) * 128 / (Width + Height) + seed * 40) % 256;
      const auto c = [&](int v) { return uint8_t(std::clamp(v + noise(random), 0, 255)); };
      b.At(x, y) = PixelFromRGB(c(r), c(g), c(b2));
    }
  return b;
}

void BM_SlideshowVideo(benchmark::State& state, const char* extension, bool motion) {
  const fs::path dir =
      fs::temp_directory_path() / ("vemlo-video-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "pictures");
  for (int i = 0; i < 3; ++i)
    WritePng(PhotoLike(i), dir / "pictures" / ("p" + std::to_string(i) + ".png"));
  TSlideshowSettings settings;
  settings.Inputs = {dir / "pictures"};
  settings.Video.Width = Width;
  settings.Video.Height = Height;
  settings.Video.Fps = Fps;
  settings.Seconds = 1;
  settings.TransitionSeconds = 1;
  settings.Motion = motion;
  TSlideshowReport total;
  for (auto _ : state) {
    std::ostringstream messages;
    const TSlideshowReport r =
        MakeSlideshowVideo(settings, dir / (std::string("show") + extension), 1, messages, false);
    state.SetIterationTime(r.Seconds);
    total.Frames += r.Frames;
    total.Seconds += r.Seconds;
    total.ComposeSeconds += r.ComposeSeconds;
    total.EncodeSeconds += r.EncodeSeconds;
  }
  fs::remove_all(dir);
  const double fps = double(total.Frames) / total.Seconds;
  const double work = total.ComposeSeconds + total.EncodeSeconds;
  state.counters["fps"] = fps;
  state.counters["x_realtime"] = fps / Fps;
  state.counters["compose_share"] = total.ComposeSeconds / work;
  state.counters["encode_share"] = total.EncodeSeconds / work;
}

BENCHMARK_CAPTURE(BM_SlideshowVideo, mp4, ".mp4", false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SlideshowVideo, mp4_motion, ".mp4", true)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SlideshowVideo, webm, ".webm", false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vemlo

BENCHMARK_MAIN();

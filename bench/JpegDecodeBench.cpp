// What a 6000 x 4000 photo costs to show on a 1920 x 1080 screen: decoded
// whole, decoded at the smallest eighth that still covers the screen
// (JpegEighthsToCover), and turned upright (OrientedBitmap); with the cost
// of the 6000 x 4000 bitmap alone, which the others include. Each as
// milliseconds and as a ratio to a plain full-frame copy of a 1920 x 1080
// picture measured in the same run, as ComposeBench does: these machines
// are shared and their speed varies from minute to minute.
//
// Every iteration times one copy and then one piece of work, back to back,
// so that both see the same machine; the ratio of their sums is the cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/RunCollector.h"
#include "codecs/JpegDecoder.h"
#include "codecs/JpegEncoder.h"
#include "raster/Bitmap.h"
#include "raster/Orientation.h"

namespace vemlo {
namespace {

constexpr int PhotoWidth = 6000, PhotoHeight = 4000;
constexpr int ScreenWidth = 1920, ScreenHeight = 1080;

// Gradients under noise, so that the file is not trivially small: about
// what a camera makes of a sky over a field.
TBitmap PhotoLike() {
  TBitmap b(PhotoWidth, PhotoHeight);
  std::mt19937 random(1);
  for (int y = 0; y < PhotoHeight; ++y) {
    TPixel* row = b.RowPixels(y);
    for (int x = 0; x < PhotoWidth; ++x) {
      const int noise = int(random() % 41) - 20;
      const auto channel = [noise](int v) { return uint8_t(std::clamp(v + noise, 0, 255)); };
      row[x] = PixelFromRGB(channel(x * 200 / PhotoWidth + 30), channel(y * 180 / PhotoHeight + 40),
                            channel(((x + y) / 50) % 120 + 60));
    }
  }
  return b;
}

struct TFixture {
  std::vector<uint8_t> Jpeg;
  TBitmap Photo;
  TBitmap Screen{ScreenWidth, ScreenHeight};
  TBitmap Frame{ScreenWidth, ScreenHeight};
  TFixture() : Jpeg(EncodeJpeg(PhotoLike(), 90)), Photo(DecodeJpeg(Jpeg)) {}
};

TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

void Copy(TFixture& f) {
  f.Frame.Canvas().DrawBitmap(0, 0, f.Screen);
  benchmark::DoNotOptimize(f.Frame.Pixels());
}

void BenchCopy(benchmark::State& state) {
  TFixture& f = Fixture();
  for (auto _ : state) Copy(f);
}

void BenchWork(benchmark::State& state, std::function<TBitmap(TFixture&)> work) {
  using TClock = std::chrono::steady_clock;
  TFixture& f = Fixture();
  TClock::duration copying{}, working{};
  for (auto _ : state) {
    const auto t0 = TClock::now();
    Copy(f);
    const auto t1 = TClock::now();
    const TBitmap result = work(f);
    benchmark::DoNotOptimize(result.Pixels());
    working += TClock::now() - t1;
    copying += t1 - t0;
  }
  state.counters["copies"] =
      copying.count() > 0 ? double(working.count()) / double(copying.count()) : 0;
}

struct TWork {
  std::string Name;
  std::function<TBitmap(TFixture&)> Run;
};

std::vector<TWork> Works() {
  const int eighths = JpegEighthsToCover(PhotoWidth, PhotoHeight, ScreenWidth, ScreenHeight);
  return {
      // What every piece of work below pays for its result's memory.
      {"alloc/6000x4000", [](TFixture&) { return TBitmap(PhotoWidth, PhotoHeight); }},
      {"decode/full", [](TFixture& f) { return DecodeJpeg(f.Jpeg); }},
      {"decode/" + std::to_string(eighths) + "of8",
       [eighths](TFixture& f) { return DecodeJpegScaled(f.Jpeg, eighths); }},
      {"turn/6", [](TFixture& f) { return OrientedBitmap(f.Photo, 6); }},
      {"turn/3", [](TFixture& f) { return OrientedBitmap(f.Photo, 3); }},
  };
}

const char* const CopyName = "copy/1920x1080";

void RegisterAll(const std::vector<TWork>& works) {
  benchmark::RegisterBenchmark(CopyName, BenchCopy)->MinTime(0.2);
  for (const TWork& w : works) {
    benchmark::RegisterBenchmark(w.Name.c_str(), BenchWork, w.Run)
        ->MinTime(1.0)
        ->Unit(benchmark::kMillisecond);
  }
}

void PrintTable(const TCollector& c, const std::vector<TWork>& works) {
  const TFixture& f = Fixture();
  std::printf("\n%d x %d photo-like JPEG, quality 90, %zu bytes\n", PhotoWidth, PhotoHeight,
              f.Jpeg.size());
  std::printf("%-16s %10s %14s\n", "work", "ms", "copies");
  // The copy runs in nanoseconds, the work in milliseconds (RegisterAll).
  std::printf("%-16s %10.3f %14s\n", CopyName, c.Mean(CopyName) / 1e6, "1");
  for (const TWork& w : works) {
    const auto it = c.Ratios.find(w.Name);
    std::printf("%-16s %10.1f %14.1f\n", w.Name.c_str(), c.Mean(w.Name),
                it == c.Ratios.end() ? 0 : it->second);
  }
}

}  // namespace
}  // namespace vemlo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<vemlo::TWork> works = vemlo::Works();
  vemlo::RegisterAll(works);
  vemlo::TCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  vemlo::PrintTable(collector, works);
  benchmark::Shutdown();
  return 0;
}

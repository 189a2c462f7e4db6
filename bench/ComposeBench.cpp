// Frame composition cost of every style, as a ratio to a plain full-frame
// copy of the same size measured in the same run. Ratios, not times: these
// machines are shared and their speed varies from minute to minute.
//
// One iteration is one whole sweep of a style over the progress values a
// default run shows (step 4: 4, 8, ... 96), so that every value weighs the
// same whatever the number of iterations. Each frame of the sweep is timed
// right after one full-frame copy, back to back, so that both see the same
// machine; the ratio of their sums is the style's cost ("copies"), and its
// time per frame is reported beside it ("ms_per_frame"). Both counters go
// into --benchmark_out's JSON as well.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/RunCollector.h"
#include "effects/EffectTable.h"
#include "effects/Random.h"
#include "view/FrameComposition.h"

namespace vemlo {
namespace {

struct TSize {
  int Width, Height;
  std::string Label() const { return std::to_string(Width) + "x" + std::to_string(Height); }
};
const TSize Sizes[] = {{774, 600}, {1920, 1080}, {3840, 2160}};
const int SweepStep = 4;
const TShowStyle FadeStyle =
    *StyleOfName("Fade");  // the view's default step: progress 4, 8, ... 96

TBitmap Gradient(int width, int height, int seed) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.At(x, y) = PixelFromRGB(uint8_t(x * 3 + seed), uint8_t(y * 5), uint8_t((x ^ y) + seed));
  return b;
}

struct TPictures {
  TBitmap Snapshot, Image, Frame;
  explicit TPictures(const TSize& s)
      : Snapshot(Gradient(s.Width, s.Height, 0)),
        Image(Gradient(s.Width, s.Height, 99)),
        Frame(s.Width, s.Height) {}
};

void BenchCopy(benchmark::State& state, TSize size) {
  TPictures p(size);
  for (auto _ : state) {
    p.Frame.Canvas().DrawBitmap(0, 0, p.Snapshot);
    benchmark::DoNotOptimize(p.Frame.Pixels());
  }
}

// Times compose(pictures, progress) over whole sweeps, each frame right
// after one full-frame copy, and sets the counters.
template <class TCompose>
void MeasureSweeps(benchmark::State& state, TSize size, TCompose compose) {
  using TClock = std::chrono::steady_clock;
  TPictures p(size);
  TBitmap copyTarget(size.Width, size.Height);
  TClock::duration copying{}, composing{};
  int64_t frames = 0;
  for (auto _ : state) {
    for (int progress = SweepStep; progress < 100; progress += SweepStep, ++frames) {
      const auto t0 = TClock::now();
      copyTarget.Canvas().DrawBitmap(0, 0, p.Snapshot);
      benchmark::DoNotOptimize(copyTarget.Pixels());
      const auto t1 = TClock::now();
      compose(p, progress);
      benchmark::DoNotOptimize(p.Frame.Pixels());
      composing += TClock::now() - t1;
      copying += t1 - t0;
    }
  }
  state.counters["copies"] =
      copying.count() > 0 ? double(composing.count()) / double(copying.count()) : 0;
  state.counters["ms_per_frame"] =
      frames > 0 ? std::chrono::duration<double, std::milli>(composing).count() / double(frames)
                 : 0;
}

void BenchStyle(benchmark::State& state, TSize size, int style) {
  RandomSeed = 0;
  MeasureSweeps(state, size, [style](TPictures& p, int progress) {
    ComposeFrame(p.Frame, p.Snapshot, p.Image, style, SweepStep, progress);
  });
}

// A reference, not a style: every frame made of both pictures with nothing
// but row copies, the old picture left of the progress and the new one
// right of it. No frame that shows parts of both pictures side by side can
// move fewer bytes, so its ratio is the floor of such frames on the machine.
void BenchTwoPictures(benchmark::State& state, TSize size) {
  MeasureSweeps(state, size, [](TPictures& p, int progress) {
    const int w = p.Frame.Width(), split = w * progress / 100;
    for (int y = 0; y < p.Frame.Height(); ++y) {
      TPixel* row = p.Frame.RowPixels(y);
      std::memcpy(row, p.Snapshot.RowPixels(y), size_t(split) * sizeof(TPixel));
      std::memcpy(row + split, p.Image.RowPixels(y) + split, size_t(w - split) * sizeof(TPixel));
    }
  });
}

std::string CopyName(const TSize& s) {
  return "copy/" + s.Label();
}
std::string TwoPicturesName(const TSize& s) {
  return "two-pictures/" + s.Label();
}
std::string StyleBenchName(const TSize& s, int style) {
  return "style/" + std::to_string(style) + "/" + s.Label();
}

void RegisterAll() {
  for (const TSize& s : Sizes)
    benchmark::RegisterBenchmark(CopyName(s).c_str(), BenchCopy, s)->MinTime(0.1);
  for (const TSize& s : Sizes)
    benchmark::RegisterBenchmark(TwoPicturesName(s).c_str(), BenchTwoPictures, s)->MinTime(0.2);
  for (int style = 1; style <= EffectCount; ++style)
    for (const TSize& s : Sizes)
      benchmark::RegisterBenchmark(StyleBenchName(s, style).c_str(), BenchStyle, s, style)
          ->MinTime(0.2);
  for (const TSize& s : Sizes)
    benchmark::RegisterBenchmark(CopyName(s).c_str(), BenchCopy, s)->MinTime(0.1);
}

void PrintTable(const TCollector& c) {
  std::printf(
      "\nFrame composition cost as a ratio to one full-frame copy (same run), and its time per "
      "frame\n");
  std::printf("%-5s %-46s", "style", "name");
  for (const TSize& s : Sizes) std::printf(" %19s", s.Label().c_str());
  std::printf("\n%-52s", "");
  for (size_t i = 0; i < std::size(Sizes); ++i) std::printf(" %8s %10s", "copies", "ms/frame");
  std::printf("\n");
  std::vector<double> base;
  for (const TSize& s : Sizes) base.push_back(c.Mean(CopyName(s)));
  std::vector<std::vector<double>> ratios(std::size(Sizes));
  for (int style = 1; style <= EffectCount; ++style) {
    const auto ran = [&](const TSize& s) { return c.Counters.count(StyleBenchName(s, style)) > 0; };
    if (std::none_of(std::begin(Sizes), std::end(Sizes), ran)) continue;
    std::printf("%5d %-46.46s", style, EffectTable[size_t(style)].Name);
    for (size_t i = 0; i < std::size(Sizes); ++i) {
      const std::string name = StyleBenchName(Sizes[i], style);
      if (!ran(Sizes[i])) {  // filtered out of this run
        std::printf(" %8s %10s", "-", "-");
        continue;
      }
      const double ratio = c.Counter(name, "copies");
      ratios[i].push_back(ratio);
      std::printf(" %8.2f %10.3f", ratio, c.Counter(name, "ms_per_frame"));
    }
    std::printf("\n");
  }
  for (size_t i = 0; i < std::size(Sizes); ++i) {
    if (ratios[i].empty()) continue;
    std::vector<double> r = ratios[i];
    std::sort(r.begin(), r.end());
    std::printf(
        "%s: copy %.3f ms; median style %.2f copies, costliest %.2f copies, fade %.2f; "
        "two pictures side by side, row copies only: %.2f\n",
        Sizes[i].Label().c_str(), base[i] / 1e6, r[r.size() / 2], r.back(),
        c.Counter(StyleBenchName(Sizes[i], FadeStyle), "copies"),
        c.Counter(TwoPicturesName(Sizes[i]), "copies"));
    // The ten costliest, by number.
    std::vector<std::pair<double, int>> costliest;
    for (int style = 1; style <= EffectCount; ++style)
      if (c.Counters.count(StyleBenchName(Sizes[i], style)))
        costliest.push_back({c.Counter(StyleBenchName(Sizes[i], style), "copies"), style});
    std::sort(costliest.rbegin(), costliest.rend());
    if (costliest.size() > 10) costliest.resize(10);
    std::printf("  costliest:");
    for (const auto& [ratio, style] : costliest) std::printf(" %d (%.2f)", style, ratio);
    std::printf("\n");
  }
}

}  // namespace
}  // namespace vemlo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vemlo::RegisterAll();
  vemlo::TCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  vemlo::PrintTable(collector);
  benchmark::Shutdown();
  return 0;
}

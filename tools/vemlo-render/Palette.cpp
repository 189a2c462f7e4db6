#include "tools/vemlo-render/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace vemlo {
namespace {

constexpr size_t MaxColours = 256;

using TRgb = std::array<int, 3>;

TRgb Channels(TPixel p) {
  return {PixelRed(p), PixelGreen(p), PixelBlue(p)};
}

// The frame's colours in first-seen order, or none when there are more than
// MaxColours of them.
std::vector<TPixel> FewColours(const TBitmap& frame) {
  std::unordered_map<TPixel, uint8_t> seen;
  std::vector<TPixel> colours;
  const size_t count = size_t(frame.Width()) * size_t(frame.Height());
  for (size_t i = 0; i < count; ++i) {
    const TPixel p = frame.Pixels()[i] & 0xFFFFFF;
    if (seen.contains(p)) continue;
    if (colours.size() == MaxColours) return {};
    seen.emplace(p, uint8_t(colours.size()));
    colours.push_back(p);
  }
  return colours;
}

// The colours of a frame, counted in cells of 32 x 32 x 32 levels, each with
// the sum of the exact colours that fell in it.
struct TCell {
  std::array<int, 3> Level;  // 0 to 31 per channel
  uint64_t Count = 0;
  std::array<uint64_t, 3> Sum{};
};

std::vector<TCell> CountColours(const TBitmap& frame) {
  std::vector<TCell> grid(32 * 32 * 32);
  const size_t count = size_t(frame.Width()) * size_t(frame.Height());
  for (size_t i = 0; i < count; ++i) {
    const TRgb c = Channels(frame.Pixels()[i]);
    TCell& cell = grid[size_t(c[0] >> 3) << 10 | size_t(c[1] >> 3) << 5 | size_t(c[2] >> 3)];
    cell.Level = {c[0] >> 3, c[1] >> 3, c[2] >> 3};
    ++cell.Count;
    for (int k = 0; k < 3; ++k) cell.Sum[size_t(k)] += uint64_t(c[size_t(k)]);
  }
  std::erase_if(grid, [](const TCell& cell) { return cell.Count == 0; });
  return grid;
}

// A box of the median cut: the cells [Begin, End) and their extent.
struct TBox {
  size_t Begin, End;
  uint64_t Count = 0;
  int Axis = 0;    // the channel along which the box is longest
  int Extent = 0;  // its length along that channel, in levels
};

TBox MakeBox(const std::vector<TCell>& cells, size_t begin, size_t end) {
  TBox box{begin, end};
  std::array<int, 3> lo{31, 31, 31}, hi{0, 0, 0};
  for (size_t i = begin; i < end; ++i) {
    box.Count += cells[i].Count;
    for (size_t k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], cells[i].Level[k]);
      hi[k] = std::max(hi[k], cells[i].Level[k]);
    }
  }
  for (int k = 0; k < 3; ++k)
    if (hi[size_t(k)] - lo[size_t(k)] > box.Extent) {
      box.Extent = hi[size_t(k)] - lo[size_t(k)];
      box.Axis = k;
    }
  return box;
}

// Splits the box holding the most pixels times its length until there are
// MaxColours boxes or none can be split; each box at the median of its
// pixels along its longest channel.
std::vector<TPixel> MedianCut(const TBitmap& frame) {
  std::vector<TCell> cells = CountColours(frame);
  std::vector<TBox> boxes{MakeBox(cells, 0, cells.size())};
  while (boxes.size() < MaxColours) {
    const auto worth = [](const TBox& b) { return b.End - b.Begin < 2 ? 0 : b.Count * b.Extent; };
    const auto widest =
        std::max_element(boxes.begin(), boxes.end(),
                         [&](const TBox& a, const TBox& b) { return worth(a) < worth(b); });
    if (worth(*widest) == 0) break;
    const TBox box = *widest;
    const auto first = cells.begin() + long(box.Begin), last = cells.begin() + long(box.End);
    std::sort(first, last, [axis = size_t(box.Axis)](const TCell& a, const TCell& b) {
      return a.Level[axis] < b.Level[axis];
    });
    size_t middle = box.Begin + 1;
    for (uint64_t below = cells[box.Begin].Count; middle + 1 < box.End && below * 2 < box.Count;
         ++middle)
      below += cells[middle].Count;
    *widest = MakeBox(cells, box.Begin, middle);
    boxes.push_back(MakeBox(cells, middle, box.End));
  }
  std::vector<TPixel> palette;
  for (const TBox& box : boxes) {
    std::array<uint64_t, 3> sum{};
    for (size_t i = box.Begin; i < box.End; ++i)
      for (size_t k = 0; k < 3; ++k) sum[k] += cells[i].Sum[k];
    const auto mean = [&](size_t k) { return uint8_t((sum[k] + box.Count / 2) / box.Count); };
    palette.push_back(PixelFromRGB(mean(0), mean(1), mean(2)));
  }
  return palette;
}

// The palette entry nearest to a colour, remembered per colour.
class TNearest {
 public:
  explicit TNearest(const std::vector<TPixel>& palette) : FPalette(palette) {}

  uint8_t operator()(const TRgb& c) {
    const TPixel key = PixelFromRGB(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
    if (const auto found = FCache.find(key); found != FCache.end()) return found->second;
    uint8_t best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < FPalette.size(); ++i) {
      const TRgb p = Channels(FPalette[i]);
      const int d = (p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) +
                    (p[2] - c[2]) * (p[2] - c[2]);
      if (d < bestDistance) {
        bestDistance = d;
        best = uint8_t(i);
      }
    }
    FCache.emplace(key, best);
    return best;
  }

 private:
  const std::vector<TPixel>& FPalette;
  std::unordered_map<TPixel, uint8_t> FCache;
};

int Clamped(int v) {
  return std::clamp(v, 0, 255);
}

void MapNearest(const TBitmap& frame, TIndexedFrame& out) {
  TNearest nearest(out.Palette);
  const size_t count = size_t(frame.Width()) * size_t(frame.Height());
  for (size_t i = 0; i < count; ++i) out.Indices[i] = nearest(Channels(frame.Pixels()[i]));
}

// Ordered dithering for a palette of any shape. Each colour is taken as a mix
// of two entries: its nearest, and the one across from it whose line from
// the nearest passes closest to the colour (a little weight on the pair's
// distance, so that of two mixes about as close the finer one is taken),
// in the share that comes closest. An 8 x 8 Bayer threshold then picks one
// of the two per pixel, so that a block of a smooth stretch keeps the mix's
// mean where the nearest colour alone is off by up to half a step.
class TMixes {
 public:
  struct TMix {
    uint8_t Near, Far;
    int Share;  // of Far, in 64ths
  };

  explicit TMixes(const std::vector<TPixel>& palette) : FPalette(palette), FNearest(palette) {}

  TMix operator()(const TRgb& c) {
    const TPixel key = PixelFromRGB(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
    if (const auto found = FCache.find(key); found != FCache.end()) return found->second;
    const uint8_t nearIndex = FNearest(c);
    const TRgb near = Channels(FPalette[nearIndex]);
    const TRgb error{c[0] - near[0], c[1] - near[1], c[2] - near[2]};
    TMix best{nearIndex, nearIndex, 0};
    double bestCost = INFINITY;
    for (size_t i = 0; i < FPalette.size(); ++i) {
      const TRgb far = Channels(FPalette[i]);
      const TRgb step{far[0] - near[0], far[1] - near[1], far[2] - near[2]};
      const int along = error[0] * step[0] + error[1] * step[1] + error[2] * step[2];
      if (along <= 0) continue;  // the nearest entry itself, or one on the near side
      const int length = step[0] * step[0] + step[1] * step[1] + step[2] * step[2];
      const double share = std::min(1.0, double(along) / length);
      double cost = length / 64.0;
      for (size_t k = 0; k < 3; ++k) {
        const double miss = error[k] - share * step[k];
        cost += miss * miss;
      }
      if (cost < bestCost) {
        bestCost = cost;
        best = {nearIndex, uint8_t(i), int(std::lround(share * 64))};
      }
    }
    FCache.emplace(key, best);
    return best;
  }

 private:
  const std::vector<TPixel>& FPalette;
  TNearest FNearest;
  std::unordered_map<TPixel, TMix> FCache;
};

void MapOrdered(const TBitmap& frame, TIndexedFrame& out) {
  static constexpr int Bayer[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
      {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
      {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
  TMixes mixes(out.Palette);
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const TMixes::TMix mix = mixes(Channels(frame.At(x, y)));
      out.Indices[size_t(y) * size_t(frame.Width()) + size_t(x)] =
          Bayer[y & 7][x & 7] < mix.Share ? mix.Far : mix.Near;
    }
}

// Floyd–Steinberg: each pixel's error goes 7/16 right, 3/16 below left,
// 5/16 below and 1/16 below right. Errors are kept in sixteenths.
void MapFloydSteinberg(const TBitmap& frame, TIndexedFrame& out) {
  TNearest nearest(out.Palette);
  const size_t width = size_t(frame.Width());
  // One entry of margin on either side, so that the edges need no test.
  std::vector<TRgb> here(width + 2, TRgb{}), below(width + 2, TRgb{});
  for (int y = 0; y < frame.Height(); ++y) {
    for (size_t x = 0; x < width; ++x) {
      TRgb c = Channels(frame.At(int(x), y));
      for (size_t k = 0; k < 3; ++k) c[k] = Clamped(c[k] + (here[x + 1][k] + 8) / 16);
      const uint8_t index = nearest(c);
      out.Indices[size_t(y) * width + x] = index;
      const TRgb chosen = Channels(out.Palette[index]);
      for (size_t k = 0; k < 3; ++k) {
        const int error = c[k] - chosen[k];
        here[x + 2][k] += error * 7;
        below[x][k] += error * 3;
        below[x + 1][k] += error * 5;
        below[x + 2][k] += error;
      }
    }
    std::swap(here, below);
    std::fill(below.begin(), below.end(), TRgb{});
  }
}

}  // namespace

TIndexedFrame IndexFrame(const TBitmap& frame, TDither dither) {
  TIndexedFrame out;
  out.Indices.resize(size_t(frame.Width()) * size_t(frame.Height()));
  if (frame.Empty()) {
    out.Palette = {0};
    return out;
  }
  out.Palette = FewColours(frame);
  if (!out.Palette.empty()) {
    std::unordered_map<TPixel, uint8_t> index;
    for (size_t i = 0; i < out.Palette.size(); ++i) index.emplace(out.Palette[i], uint8_t(i));
    for (size_t i = 0; i < out.Indices.size(); ++i)
      out.Indices[i] = index.at(frame.Pixels()[i] & 0xFFFFFF);
    return out;
  }
  out.Palette = MedianCut(frame);
  switch (dither) {
    case TDither::None:
      MapNearest(frame, out);
      break;
    case TDither::Ordered:
      MapOrdered(frame, out);
      break;
    case TDither::FloydSteinberg:
      MapFloydSteinberg(frame, out);
      break;
  }
  return out;
}

}  // namespace vemlo

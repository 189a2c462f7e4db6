/*
 * Scales pictures to a frame. FitPicture asks FittedSize for the largest size with the same
 * aspect, has ResampleBitmap scale to it and centres the result over black. ResampleBitmap works
 * on columns and rows separately, with weights that AxisTaps computes once per axis. DrawZoomed
 * stands apart: it looks up each frame pixel's place in the source and blends four neighbours in
 * integer arithmetic.
 */
#include "tools/vemlo-render/PictureFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/Pixel.h"

namespace vemlo {
namespace {

// What one new pixel along an axis takes from the old: Count weights from
// First on.
struct TTaps {
  // First and the pixels after it, one per weight, must all lie inside the old axis, since the
  // reading loops do not check. The weights add up to about 1, which keeps the brightness.
  int First = 0;
  std::vector<float> Weights;
};

// Shrinking 3 pixels to 2 gives a scale of 1.5: new pixel 0 covers [0, 1.5) and takes 2/3 of old
// pixel 0 and 1/3 of pixel 1; new pixel 1 takes 1/3 of pixel 1 and 2/3 of pixel 2.
std::vector<TTaps> AxisTaps(int from, int to) {
  std::vector<TTaps> taps(size_t(to > 0 ? to : 0));
  const double scale = double(from) / double(to);
  for (int i = 0; i < to; ++i) {
    TTaps& t = taps[size_t(i)];
    if (scale > 1) {
      // The area [i, i + 1) of the new axis covers [a, b) of the old.
      const double a = i * scale, b = (i + 1) * scale;
      t.First = int(std::floor(a));
      // The bound from - 1 matters when rounding puts b slightly past the end of the old axis.
      const int last = std::min(from - 1, int(std::ceil(b)) - 1);
      for (int s = t.First; s <= last; ++s)
        t.Weights.push_back(float((std::min(b, s + 1.0) - std::max(a, double(s))) / scale));
    } else {
      // Pixel centres are matched, hence the halves. Growing 2 to 4, new pixel 1 lies at 1.5 * 0.5
      // - 0.5 = 0.25 and gets weights 0.75 and 0.25; pixel 0 would lie at -0.25 and is clamped to
      // the edge.
      const double c = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(from - 1));
      // Stops one short of the last pixel so that First + 1 exists; the last pixel itself is then
      // reached with weight 1 on the second tap.
      t.First = std::min(int(c), std::max(from - 2, 0));
      const float w = float(c - t.First);
      t.Weights = from > 1 ? std::vector<float>{1 - w, w} : std::vector<float>{1};
    }
  }
  return taps;
}

uint8_t Byte(float v) {
  return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// Needs a width and height above 0, as it divides by them. Comparing products in 64 bits avoids
// fractions: 400 x 300 into 200 x 200 has 80000 >= 60000, so the width becomes 200 and the height
// 150. A 1000 x 1 picture in 100 x 100 would round to height 0 and is held at 1.
void FittedSize(int width, int height, int frameWidth, int frameHeight, int& fitWidth,
                int& fitHeight) {
  // Whichever side meets the frame first sets the scale.
  if (int64_t(width) * frameHeight >= int64_t(height) * frameWidth) {
    fitWidth = frameWidth;
    fitHeight = int(std::max<int64_t>(1, (int64_t(height) * frameWidth * 2 + width) / (2 * width)));
  } else {
    fitHeight = frameHeight;
    fitWidth =
        int(std::max<int64_t>(1, (int64_t(width) * frameHeight * 2 + height) / (2 * height)));
  }
}

TBitmap ResampleBitmap(const TBitmap& picture, int width, int height) {
  TBitmap result(width, height);
  if (picture.Empty() || result.Empty()) return result;
  const std::vector<TTaps> columns = AxisTaps(picture.Width(), width);
  const std::vector<TTaps> rows = AxisTaps(picture.Height(), height);
  // First across each old row, into three floats a pixel; then down.
  std::vector<float> across(size_t(picture.Height()) * size_t(width) * 3);
  // Values stay unrounded floats, in the order blue, green, red, until the second pass has
  // finished, so rounding happens once.
  for (int y = 0; y < picture.Height(); ++y) {
    const TPixel* in = picture.RowPixels(y);
    float* out = &across[size_t(y) * size_t(width) * 3];
    for (int x = 0; x < width; ++x, out += 3) {
      const TTaps& t = columns[size_t(x)];
      float b = 0, g = 0, r = 0;
      for (size_t k = 0; k < t.Weights.size(); ++k) {
        const TPixel p = in[t.First + int(k)];
        b += t.Weights[k] * PixelBlue(p);
        g += t.Weights[k] * PixelGreen(p);
        r += t.Weights[k] * PixelRed(p);
      }
      out[0] = b, out[1] = g, out[2] = r;
    }
  }
  std::vector<float> sum(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    const TTaps& t = rows[size_t(y)];
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (size_t k = 0; k < t.Weights.size(); ++k) {
      const float* in = &across[size_t(t.First + int(k)) * size_t(width) * 3];
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += t.Weights[k] * in[i];
    }
    TPixel* out = result.RowPixels(y);
    for (int x = 0; x < width; ++x)
      out[x] = PixelFromRGB(Byte(sum[size_t(x) * 3 + 2]), Byte(sum[size_t(x) * 3 + 1]),
                            Byte(sum[size_t(x) * 3]));
  }
  return result;
}

TBitmap FitPicture(const TBitmap& picture, int width, int height) {
  if (picture.Width() == width && picture.Height() == height) return picture;
  TBitmap frame(width, height);  // black
  // Has to precede FittedSize, which would divide by zero for an empty picture.
  if (picture.Empty()) return frame;
  int fitWidth, fitHeight;
  FittedSize(picture.Width(), picture.Height(), width, height, fitWidth, fitHeight);
  // An odd spare pixel goes to the right or the bottom: of 5 spare columns, 2 are left and 3
  // right.
  frame.Canvas().DrawBitmap((width - fitWidth) / 2, (height - fitHeight) / 2,
                            ResampleBitmap(picture, fitWidth, fitHeight));
  return frame;
}

// Goes from frame pixel back to source position, so no frame pixel is left unset. The two bitmaps
// must be distinct, because rows are written while source is still being read.
void DrawZoomed(TBitmap& frame, const TBitmap& source, double zoom, double centerX,
                double centerY) {
  const int width = frame.Width(), height = frame.Height();
  constexpr int One = 256;  // weights in 1/256
  // Each frame column's source column and weight, computed once.
  std::vector<int> x0(static_cast<size_t>(width)), wx(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) {
    // For width 100, zoom 2 and centerX 50, column 0 lies at -49.5 / 2 + 50 - 0.5 = 24.75: source
    // column 24, with weight 192 of 256 on column 25.
    const double sx = (x + 0.5 - width / 2.0) / zoom + centerX - 0.5;
    const double f = std::floor(sx);
    // floor and not a plain cast, which would round negative positions towards zero and give a
    // wrong weight left of the source.
    x0[size_t(x)] = int(f);
    wx[size_t(x)] = int(std::lround((sx - f) * One));
  }
  const auto at = [&](int x, int y) -> TPixel {
    return x < 0 || y < 0 || x >= source.Width() || y >= source.Height() ? 0 : source.At(x, y);
  };
  for (int y = 0; y < height; ++y) {
    const double sy = (y + 0.5 - height / 2.0) / zoom + centerY - 0.5;
    const int y0 = int(std::floor(sy));
    const int wy = int(std::lround((sy - y0) * One));
    TPixel* out = frame.RowPixels(y);
    for (int x = 0; x < width; ++x) {
      const int xa = x0[size_t(x)], w = wx[size_t(x)];
      const TPixel p00 = at(xa, y0), p10 = at(xa + 1, y0), p01 = at(xa, y0 + 1),
                   p11 = at(xa + 1, y0 + 1);
      const auto mix = [&](int shift) {
        const int top = ((p00 >> shift) & 255) * (One - w) + ((p10 >> shift) & 255) * w;
        const int bottom = ((p01 >> shift) & 255) * (One - w) + ((p11 >> shift) & 255) * w;
        // Both weights together scale by 256 * 256, divided out here with rounding. The sum stays
        // below 2^24, so it fits an int, and the result is at most 255 and cannot spill into the
        // next channel.
        return TPixel((top * (One - wy) + bottom * wy + One * One / 2) / (One * One));
      };
      out[x] = mix(0) | (mix(8) << 8) | (mix(16) << 16);
    }
  }
}

}  // namespace vemlo

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/support/Pictures.h"
#include "tools/vemlo-render/Palette.h"

namespace vemlo {
namespace {

constexpr TDither AllDithers[] = {TDither::None, TDither::Ordered, TDither::FloydSteinberg};

TBitmap Rebuilt(const TIndexedFrame& indexed, int width, int height) {
  TBitmap b(width, height);
  for (size_t i = 0; i < indexed.Indices.size(); ++i) {
    EXPECT_LT(indexed.Indices[i], indexed.Palette.size());
    b.Pixels()[i] = indexed.Palette[indexed.Indices[i] % indexed.Palette.size()];
  }
  return b;
}

int Channel(TPixel p, int k) {
  return int(p >> (8 * k) & 255);
}

double MeanError(const TBitmap& a, const TBitmap& b) {
  double sum = 0;
  for (size_t i = 0; i < size_t(a.Width()) * size_t(a.Height()); ++i)
    for (int k = 0; k < 3; ++k)
      sum += std::abs(Channel(a.Pixels()[i], k) - Channel(b.Pixels()[i], k));
  return sum / (double(a.Width()) * a.Height() * 3);
}

TEST(Palette, AFrameOfFewColoursKeepsThemExactly) {
  TBitmap one = test::FilledPicture(5, 3, 0xFF123456);  // the unused byte is dropped
  TBitmap all256(16, 16);
  for (int i = 0; i < 256; ++i) all256.Pixels()[i] = PixelFromRGB(uint8_t(i), uint8_t(255 - i), 7);
  TBitmap empty;
  for (const TDither dither : AllDithers)
    for (const auto& [picture, colours] : {std::pair{&one, 1u}, std::pair{&all256, 256u}}) {
      const TIndexedFrame indexed = IndexFrame(*picture, dither);
      EXPECT_EQ(indexed.Palette.size(), colours);
      TBitmap expected = *picture;
      for (size_t i = 0; i < size_t(expected.Width() * expected.Height()); ++i)
        expected.Pixels()[i] &= 0xFFFFFF;
      EXPECT_TRUE(test::SameBitmap(Rebuilt(indexed, picture->Width(), picture->Height()), expected))
          << colours;
    }
  EXPECT_EQ(IndexFrame(empty, TDither::None).Palette.size(), 1u);
}

TEST(Palette, ManyColoursGetTheNearestOf256) {
  const TBitmap noise = test::RandomPicture(96, 96, 5);
  const TIndexedFrame indexed = IndexFrame(noise, TDither::None);
  ASSERT_EQ(indexed.Palette.size(), 256u);
  EXPECT_EQ(std::set<TPixel>(indexed.Palette.begin(), indexed.Palette.end()).size(), 256u);
  const auto distance = [](TPixel a, TPixel b) {
    int d = 0;
    for (int k = 0; k < 3; ++k)
      d += (Channel(a, k) - Channel(b, k)) * (Channel(a, k) - Channel(b, k));
    return d;
  };
  for (size_t i = 0; i < indexed.Indices.size(); ++i) {
    int best = INT32_MAX;
    for (const TPixel p : indexed.Palette) best = std::min(best, distance(noise.Pixels()[i], p));
    ASSERT_EQ(distance(noise.Pixels()[i], indexed.Palette[indexed.Indices[i]]), best) << i;
  }
  // Colours spread evenly over the cube are the hardest case: 256 colours
  // can at best stand for cubes of 256 / 256^(1/3) = 40.3 levels a side, a
  // mean error of 40.3 / 4 = 10.1 levels per channel. Median cut on cells of
  // 8 levels comes within a fifth of that.
  EXPECT_LT(MeanError(Rebuilt(indexed, 96, 96), noise), 10.1 * 1.2);
}

// Noise above makes more than 256 colours; below it a grey ramp from 100 to
// 115 whose 16 levels fall into 2 or 3 of the median cut's cells of 8, so
// that the palette can follow it only in steps of about 6. Without dithering
// a stretch of the ramp takes the nearest step, off by up to half of one;
// dithering mixes the steps so that a block of 16 x 16 keeps its mean
// closer. Left out: the ramp's first rows, which take the noise's error, and
// its ends, past the palette's last grey.
TEST(Palette, DitheringKeepsTheMeanOfABlockCloser) {
  TBitmap picture = test::RandomPicture(128, 128, 9);
  for (int y = 64; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const uint8_t grey = uint8_t(100 + x / 8);
      picture.At(x, y) = PixelFromRGB(grey, grey, grey);
    }
  const auto rampError = [&](TDither dither) {
    const TBitmap rebuilt = Rebuilt(IndexFrame(picture, dither), 128, 128);
    double worst = 0;
    for (int by = 80; by < 128; by += 16)
      for (int bx = 16; bx < 112; bx += 16)
        for (int k = 0; k < 3; ++k) {
          double sum = 0;
          for (int y = by; y < by + 16; ++y)
            for (int x = bx; x < bx + 16; ++x)
              sum += Channel(rebuilt.At(x, y), k) - Channel(picture.At(x, y), k);
          worst = std::max(worst, std::abs(sum / 256));
        }
    return worst;
  };
  const double plain = rampError(TDither::None);
  EXPECT_GT(plain, 1.0);  // the ramp is one the palette cannot follow
  for (const TDither dither : {TDither::Ordered, TDither::FloydSteinberg})
    EXPECT_LT(rampError(dither), 0.75 * plain) << int(dither);
}

}  // namespace
}  // namespace vemlo

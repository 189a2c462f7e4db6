/*
 * Paints the numbered pictures, each with its own function that layers shapes from back to front.
 * DrawPicture looks the function up in Scenes, lets it cover a new bitmap, then darkens the
 * corners and puts the number on top. Most scenes start by setting all pixels, with a ramp or with
 * FillSampled, and then blend shapes over that ground, so the order of calls decides what hides
 * what. Positions are in pixels of the full picture, many of them fixed numbers, so a change of
 * picture size means going through the scenes again. The scenes share no changing state: those
 * that scatter shapes make their own generator.
 */
#include "tools/make-pictures/Scenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "tools/make-pictures/Digits.h"
#include "tools/make-pictures/Paint.h"

namespace vemlo::pictures {
namespace {

constexpr float Width = PictureWidth;
constexpr float Height = PictureHeight;
constexpr TVec Middle{Width / 2, Height / 2};

// Scattered shapes come from a fixed seed per picture, so every build draws
// the same pictures.
class TSeededRandom {
 public:
  explicit TSeededRandom(uint32_t seed) : FState(seed) {}
  // Evenly from low up to (not including) high.
  float Between(float low, float high) {
    // The product is meant to wrap at 32 bits. Each draw depends on the one before, so adding or
    // removing a draw changes everything scattered after it in that picture.
    FState = FState * 1664525u + 1013904223u;
    // The upper 24 bits are used because a float holds them exactly and the low bits of such a
    // generator are the least random.
    return low + (high - low) * float(FState >> 8) / float(1u << 24);
  }
  // One of the items, evenly.
  template <typename T, size_t N>
  const T& Pick(const std::array<T, N>& items) {
    // The minimum keeps the index valid even if rounding brought the draw to N. With three items,
    // a draw of 2.7 picks index 2.
    return items[std::min(size_t(Between(0, float(N))), N - 1)];
  }

 private:
  uint32_t FState;
};

// Rounds down rather than towards zero, so -0.25 gives 0.75. Patterns measured from the middle of
// the picture need this to run on unbroken through zero.
float Fraction(float v) {
  return v - std::floor(v);
}

// A colour ramp from the top of the picture (t = 0) to the bottom.
template <size_t N>
void FillTopToBottom(TBitmap& bitmap, const std::array<TStop, N>& ramp) {
  // The colour depends on the row alone, so it is worked out once per row. Below the last stop
  // RampColour keeps that stop's colour.
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TPixel colour = RgbToPixel(RampColour(ramp, (float(y) + 0.5f) / Height));
    TPixel* row = bitmap.RowPixels(y);
    std::fill(row, row + bitmap.Width(), colour);
  }
}

// Everything below a sine wave around baseline. The height above the wave is
// scaled by the wave's steepness to give the distance, so that the edge stays
// one pixel wide where the wave is steep.
void FillBelowWave(TBitmap& bitmap, float baseline, float amplitude, float wavelength, float phase,
                   TRgb colour, float alpha = 1) {
  const float k = 2 * Pi / wavelength;
  // The crests reach up to baseline - amplitude; the two extra rows leave room for the soft edge.
  DrawShape(bitmap, Rect(0, int(baseline - amplitude) - 2, int(Width), int(Height)), colour, alpha,
            [&](TVec p) {
              // The slope of the curve at this x. With amplitude 34 and wavelength 520 it reaches
              // about 0.41, and the height is then divided by about 1.08.
              const float slope = amplitude * k * std::cos(k * p.X + phase);
              // y grows downwards, so this is negative below the wave, which makes that side the
              // inside.
              return (baseline + amplitude * std::sin(k * p.X + phase) - p.Y) /
                     std::sqrt(1 + slope * slope);
            });
}

// A cloud: a flat-bottomed heap of overlapping circles.
void DrawCloud(TBitmap& bitmap, TVec at, float size, TRgb colour, float alpha = 1) {
  // Each puff is an offset in x and y and a radius, all in multiples of size.
  const std::array<std::array<float, 3>, 5> puffs{{
      {-0.9f, 0.1f, 0.45f},
      {-0.35f, -0.25f, 0.6f},
      {0.3f, -0.35f, 0.7f},
      {0.9f, 0.05f, 0.45f},
      {0, 0.1f, 0.55f},
  }};
  const float bottom = at.Y + 0.35f * size;
  DrawShape(bitmap, BoundsAround(at, at, 2 * size), colour, alpha, [&](TVec p) {
    const float belowBottom = p.Y - bottom;
    // Starts far outside, so the first puff always replaces it; the smallest distance of all puffs
    // is that of their union.
    float inside = 1e9f;
    for (const auto& [dx, dy, r] : puffs) {
      inside = std::min(inside, CircleDistance(p, at + TVec{dx, dy} * size, r * size));
    }
    // The larger of two distances keeps only what is inside both, so the heap is cut off level at
    // bottom.
    return std::max(belowBottom, inside);
  });
}

// 1: a striped sun setting into a purple sea.
void DrawSunset(TBitmap& bitmap) {
  constexpr float Horizon = 400;
  constexpr std::array<TStop, 4> Sky{
      {{0, Hex(0x1d1447)}, {0.35f, Hex(0x5b2a86)}, {0.75f, Hex(0xe0568a)}, {1, Hex(0xffa86b)}}};
  constexpr std::array<TStop, 2> Sea{{{0, Hex(0x3a2566)}, {1, Hex(0x0e0a26)}}};
  // One sample is enough: the ramps are smooth, and the horizon lies on a whole y, between two
  // rows of pixel centres.
  FillSampled(bitmap, 1, [&](TVec p) {
    return p.Y < Horizon ? RampColour(Sky, p.Y / Horizon)
                         : RampColour(Sea, (p.Y - Horizon) / (Height - Horizon));
  });

  TSeededRandom random(1);
  for (int i = 0; i < 70; ++i) {
    const TVec at{random.Between(0, Width), random.Between(0, 200)};
    FillCircle(bitmap, at, random.Between(0.6f, 1.6f), Hex(0xffffff), random.Between(0.4f, 0.9f));
  }

  const TVec sun{Middle.X, Horizon - 10};
  constexpr float SunRadius = 190;
  // The glow is not clipped at the horizon and so also tints the water; the sun itself is cut off
  // there by the bounds below.
  FillCircle(bitmap, sun, SunRadius + 40, Hex(0xffb36b), 0.18f);
  // The sun's lower half is cut by bands that widen towards the horizon.
  DrawShadedShape(
      bitmap, Rect(0, 0, int(Width), int(Horizon)),
      [&](TVec p) {
        // Yellow at the sun's top, y = 200, to pink at its centre, y = 390, and pink from there
        // down.
        return Mix(Hex(0xfff27a), Hex(0xff4f7b),
                   std::clamp((p.Y - sun.Y + SunRadius) / SunRadius, 0.f, 1.f));
      },
      1,
      [&](TVec p) {
        float d = CircleDistance(p, sun, SunRadius);
        // The bands begin 70 pixels above the sun's centre, at y = 320.
        const float below = p.Y - (sun.Y - 70);
        if (below > 0) {
          constexpr float Period = 26;
          // Grows from 3 pixels at the first band's start to about 10 at the horizon, where below
          // is 80.
          const float gap = 3 + below * 0.09f;
          // The fmod term is 0 in the middle of each 26-pixel period, so the distance turns
          // positive, outside the sun, within gap / 2 of it. The first gap is centred on y = 333
          // and about 4 pixels high.
          d = std::max(d, gap / 2 - std::abs(std::fmod(below, Period) - Period / 2));
        }
        return d;
      });

  // The sun's reflection: glints on the water, narrower nearer the viewer.
  for (float y = Horizon + 12; y < Height; y += 17) {
    // 0 at the horizon and nearly 1 at the bottom edge. It makes the glints shorter, thicker and
    // fainter as they come nearer, while the sine shifts them sideways so that they don't stack up
    // evenly.
    const float depth = (y - Horizon) / (Height - Horizon);
    const float half = 170 * (1 - depth * 0.7f);
    const float shift = 30 * std::sin(y * 0.21f);
    FillCapsule(bitmap, {sun.X - half + shift, y}, {sun.X + half + shift, y}, 2.5f + 2 * depth,
                Hex(0xff8f7a), 0.55f * (1 - depth * 0.6f));
  }
}

// 2: rolling sea waves under a pale sky with gulls.
void DrawWaves(TBitmap& bitmap) {
  FillTopToBottom(bitmap, std::array<TStop, 3>{
                              {{0, Hex(0x7cc6f2)}, {0.35f, Hex(0xd8f1ff)}, {1, Hex(0xd8f1ff)}}});
  FillCircle(bitmap, {640, 90}, 70, Hex(0xfff6c4), 0.35f);
  FillCircle(bitmap, {640, 90}, 46, Hex(0xfff1a0));
  const std::array<TRgb, 6> Water{Hex(0x8fdcf0), Hex(0x4fb6e0), Hex(0x2b8fcc),
                                  Hex(0x1d6aab), Hex(0x164b85), Hex(0x0c2d5e)};
  for (int i = 0; i < 6; ++i) {
    // Farthest wave first, each nearer one painted over the last. Baselines go from 185 to 545
    // while the waves grow taller, from 14 to 34, and shorter, from 260 to 170.
    const float baseline = 185 + float(i) * 72;
    const float amplitude = 14 + 4 * float(i);
    const float wavelength = 260 - 18 * float(i);
    const float phase = 1.3f * float(i);
    FillBelowWave(bitmap, baseline, amplitude, wavelength, phase, Water[size_t(i)]);
    // A line of foam along each crest.
    FillBelowWave(bitmap, baseline, amplitude, wavelength, phase, Hex(0xffffff), 0.35f);
    // Painting the water again 5 pixels lower covers the white except for a strip along the crest,
    // so this call has to follow the white one.
    FillBelowWave(bitmap, baseline + 5, amplitude, wavelength, phase, Water[size_t(i)]);
  }
  // Gulls: two wings each.
  const std::array<TVec, 4> Gulls{{{150, 70}, {215, 105}, {300, 55}, {470, 120}}};
  for (TVec g : Gulls) {
    FillCapsule(bitmap, g + TVec{-16, -7}, g, 2.2f, Hex(0x34506b));
    FillCapsule(bitmap, g, g + TVec{16, -7}, 2.2f, Hex(0x34506b));
  }
}

// 3: a starry night with a crescent moon.
void DrawStarryNight(TBitmap& bitmap) {
  FillTopToBottom(bitmap, std::array<TStop, 3>{
                              {{0, Hex(0x060a26)}, {0.6f, Hex(0x1c1450)}, {1, Hex(0x3d1f6e)}}});
  TSeededRandom random(3);
  for (int i = 0; i < 220; ++i) {
    const TVec at{random.Between(0, Width), random.Between(0, Height)};
    FillCircle(bitmap, at, random.Between(0.5f, 1.5f), Hex(0xdfe6ff), random.Between(0.3f, 0.9f));
  }
  const std::array<TRgb, 3> StarColours{Hex(0xfff6c9), Hex(0xffe27a), Hex(0xcfe0ff)};
  for (int i = 0; i < 45; ++i) {
    const TVec at{random.Between(10, Width - 10), random.Between(10, Height - 10)};
    const float size = random.Between(5, 17);
    const auto star = StarPoints(at, size, size * 0.42f, 5, random.Between(0, Pi));
    // The halo goes down before the star, which would otherwise be veiled by it.
    FillCircle(bitmap, at, size * 1.6f, Hex(0xfff6c9), 0.08f);
    FillPolygon(bitmap, star, random.Pick(StarColours));
  }
  const TVec moon{655, 105};
  // Both halos are faint, and within 72 pixels they add up, so the glow fades outwards in two
  // steps.
  FillCircle(bitmap, moon, 95, Hex(0xfff1a8), 0.08f);
  FillCircle(bitmap, moon, 72, Hex(0xfff1a8), 0.08f);
  DrawShape(bitmap, BoundsAround(moon, moon, 62), Hex(0xfff1a8), 1, [&](TVec p) {
    // Negating a distance swaps inside and outside, so this is the disc of 58 minus a disc of 50
    // set up and to the right. The moon's own centre is about 29 from the second disc's centre and
    // is therefore cut away, which leaves the crescent at the lower left.
    return std::max(CircleDistance(p, moon, 58), -CircleDistance(p, moon + TVec{24, -16}, 50));
  });
}

// 4: candy stripes, pink, cream and mint.
void DrawCandyStripes(TBitmap& bitmap) {
  const std::array<TRgb, 4> Bands{Hex(0xff5c9d), Hex(0xfff1f6), Hex(0x6fdcbc), Hex(0xfff1f6)};
  FillSampled(bitmap, 3, [&](TVec p) {
    // Dividing by the root of 2 turns x + y into a distance along the diagonal, so each stripe is
    // 26 pixels wide measured across. u is never negative here, which the conversion to size_t
    // below relies on.
    const float u = (p.X + p.Y) / std::sqrt(2.0f) / 26;
    const TRgb band = Bands[size_t(std::floor(u)) % Bands.size()];
    // A soft shine across the middle.
    const float shine = std::exp(-std::pow((p.Y - 0.3f * Height) / 260, 2.0f));
    return Mix(band, Hex(0xffffff), 0.18f * shine);
  });
}

// 5: concentric teal rings like a target.
void DrawRings(TBitmap& bitmap) {
  FillSampled(bitmap, 3, [&](TVec p) {
    const float r = Length(p - Middle);
    // Rings are 34 pixels wide, the even ones light, starting with the disc in the middle.
    const TRgb ring = int(std::floor(r / 34)) % 2 == 0 ? Hex(0x2dd4bf) : Hex(0x0f766e);
    return Mix(ring, Hex(0x042f2e), std::clamp(r / 560, 0.0f, 1.0f) * 0.75f);
  });
  // A ring of small white circles between two bands.
  for (int i = 0; i < 36; ++i) {
    // The radius is 255, the middle of the ring from 238 to 272. That is ring 7, a dark one, so
    // the pale circles stand out; 36 steps of 10 degrees close the circle.
    FillCircle(bitmap, Polar(Middle, 34 * 7.5f, float(i) * Pi / 18), 6, Hex(0xe6fffa), 0.9f);
  }
}

// 6: triangular mountains with snow, and a row of pines.
void DrawMountains(TBitmap& bitmap) {
  FillTopToBottom(bitmap, std::array<TStop, 3>{
                              {{0, Hex(0x6fa8ff)}, {0.55f, Hex(0xffc9a8)}, {1, Hex(0xffe0b8)}}});
  struct TPeak {
    float X, Y, HalfBase;
    uint32_t Colour;
  };
  const std::array<TPeak, 9> Peaks{{{90, 190, 260, 0x8e9dcc},
                                    {330, 140, 300, 0x8e9dcc},
                                    {620, 170, 280, 0x8e9dcc},
                                    {210, 250, 250, 0x5f6ea8},
                                    {500, 230, 260, 0x5f6ea8},
                                    {760, 260, 230, 0x5f6ea8},
                                    {40, 340, 220, 0x3c4279},
                                    {380, 320, 240, 0x3c4279},
                                    {690, 350, 220, 0x3c4279}}};
  // The list runs from the pale far range to the dark near one, and this order makes the near
  // peaks hide the far ones.
  for (const TPeak& m : Peaks) {
    // The base lies 5 pixels below the picture so that its soft edge doesn't show.
    const std::array<TVec, 3> mountain{
        {{m.X, m.Y}, {m.X + m.HalfBase, Height + 5}, {m.X - m.HalfBase, Height + 5}}};
    FillPolygon(bitmap, mountain, Hex(m.Colour));
    // Snow on the top tenth or so, with a jagged edge.
    const float slope = m.HalfBase / (Height - m.Y);
    // slope is how far the mountain widens to each side per pixel down, so the cap's outer corners
    // fall on the mountain's edges: with slope 0.6 and snow 40 they are 24 to either side. The
    // points in between zigzag to form the jagged edge.
    const float snow = 0.11f * (Height - m.Y);
    const std::array<TVec, 6> cap{{{m.X, m.Y},
                                   {m.X + slope * snow, m.Y + snow},
                                   {m.X + slope * snow * 0.45f, m.Y + snow * 0.75f},
                                   {m.X, m.Y + snow * 1.05f},
                                   {m.X - slope * snow * 0.45f, m.Y + snow * 0.7f},
                                   {m.X - slope * snow, m.Y + snow}}};
    FillPolygon(bitmap, cap, Hex(0xf6f8ff));
  }
  // Sines of x vary the ground and the heights, from 45 to 95 pixels, without a random generator.
  for (float x = 12; x < Width; x += 31) {
    const float base = Height - 8 + 10 * std::sin(x * 0.05f);
    const float tall = 70 + 25 * std::sin(x * 0.37f);
    for (int tier = 0; tier < 3; ++tier) {
      // Each tier starts 0.22 of the height below the last but is 0.42 high, so the tiers overlap
      // and the tree has no gaps.
      const float top = base - tall + float(tier) * tall * 0.22f;
      const float half = 11 + 5 * float(tier);
      const std::array<TVec, 3> tree{
          {{x, top}, {x + half, top + tall * 0.42f}, {x - half, top + tall * 0.42f}}};
      FillPolygon(bitmap, tree, Hex(0x1f4d3a));
    }
  }
}

// 7: a tilted lime checkerboard.
void DrawChecker(TBitmap& bitmap) {
  constexpr float Turn = 0.21f;
  constexpr float Square = 64;
  FillSampled(bitmap, 3, [&](TVec p) {
    const TVec q = p - Middle;
    // u and v are the point's coordinates along axes turned by Turn, counted in squares from the
    // middle of the picture.
    const float u = (q.X * std::cos(Turn) + q.Y * std::sin(Turn)) / Square;
    const float v = (q.Y * std::cos(Turn) - q.X * std::sin(Turn)) / Square;
    // The cells left of or above the middle are negative, and an odd negative sum leaves -1, not
    // 1. Comparing with 0 keeps the pattern regular there.
    const bool light = (int(std::floor(u)) + int(std::floor(v))) % 2 == 0;
    const TRgb square = light ? Hex(0xc7f06a) : Hex(0x5a9a1e);
    // The yellow tint is strongest, 0.35, at the left edge and gone at the right.
    return Mix(square, Hex(0xfff58a), std::clamp(0.5f - q.X / Width, 0.0f, 1.0f) * 0.35f);
  });
}

// 8: bubbles rising through blue water, with rays of light from above.
void DrawBubbles(TBitmap& bitmap) {
  FillTopToBottom(bitmap, std::array<TStop, 3>{
                              {{0, Hex(0x38bdf8)}, {0.5f, Hex(0x1570b8)}, {1, Hex(0x0b2a6b)}}});
  for (int i = 0; i < 5; ++i) {
    const float x = 60 + float(i) * 170;
    // Rays widen from 50 pixels at the top to 110 at the bottom and lean to the right. They begin
    // above the picture to hide their upper edge.
    const std::array<TVec, 4> ray{{{x, -5}, {x + 50, -5}, {x + 180, Height}, {x + 70, Height}}};
    FillPolygon(bitmap, ray, Hex(0xffffff), 0.07f);
  }
  TSeededRandom random(8);
  for (int i = 0; i < 55; ++i) {
    const float r = random.Between(5, 46);
    const TVec at{random.Between(0, Width), random.Between(0, Height)};
    FillCircle(bitmap, at, r, Hex(0xbfe9ff), 0.16f);
    // The rim gets thicker with the bubble, up to about 3 pixels, but stays at 1.5 for radii below
    // about 21 so that small bubbles keep a visible outline.
    FillRing(bitmap, at, r, std::max(1.5f, r * 0.07f), Hex(0xe6f7ff), 0.7f);
    // A highlight at the upper left. It reaches about 0.74 of the radius from the centre and so
    // stays clear of the rim.
    FillCircle(bitmap, at + TVec{-0.38f, -0.38f} * r, r * 0.2f, Hex(0xffffff), 0.85f);
  }
}

// 9: white polka dots on red.
void DrawPolkaDots(TBitmap& bitmap) {
  FillSampled(bitmap, 1, [&](TVec p) {
    return Mix(Hex(0xf04848), Hex(0xa8141e), (p.X + p.Y) / (Width + Height));
  });
  constexpr float Step = 64;
  for (int row = 0; row * Step < Height + Step; ++row) {
    for (int column = -1; column * Step < Width + Step; ++column) {
      // Odd rows are shifted by half a step, which staggers the dots. Dots past the edges are
      // clipped when drawn.
      const TVec at{float(column) * Step + (row % 2 == 0 ? 0 : Step / 2) + 10,
                    float(row) * Step + 12};
      // The shadow, down and to the right; the dot painted next leaves only a sliver of it.
      FillCircle(bitmap, at + TVec{3, 4}, 17, Hex(0x5c0a0a), 0.35f);
      FillCircle(bitmap, at, 17, Hex(0xfff7f0));
    }
  }
}

// 10: a sunburst of yellow and orange rays.
void DrawSunburst(TBitmap& bitmap) {
  constexpr int Rays = 24;
  FillSampled(bitmap, 3, [&](TVec p) {
    const TVec q = p - Middle;
    const float angle = std::atan2(q.Y, q.X) + Pi;
    // Each ray spans 15 degrees. Rays has to be even: the angle jumps at the left of the middle,
    // and only then do rays 23 and 0, which meet there, differ in colour.
    const int ray = int(angle / (2 * Pi) * Rays);
    const TRgb colour = ray % 2 == 0 ? Hex(0xffd23f) : Hex(0xff9a1f);
    return Mix(colour, Hex(0xd9381e), std::clamp(Length(q) / 520, 0.0f, 1.0f));
  });
  // The two discs overlap, so the glow is stronger within 170 pixels of the middle.
  FillCircle(bitmap, Middle, 250, Hex(0xfff3b0), 0.25f);
  FillCircle(bitmap, Middle, 170, Hex(0xfff3b0), 0.3f);
}

// 11: a harlequin of purple diamonds edged by thin light lines.
void DrawHarlequin(TBitmap& bitmap) {
  constexpr float CellX = 129;
  constexpr float CellY = 150;
  FillSampled(bitmap, 3, [&](TVec p) {
    // Lines of whole u and whole v slant in opposite directions and cut the picture into diamonds
    // CellX wide and CellY high.
    const float u = (p.X - Middle.X) / CellX + (p.Y - Middle.Y) / CellY;
    const float v = (p.X - Middle.X) / CellX - (p.Y - Middle.Y) / CellY;
    const bool dark = (int(std::floor(u)) + int(std::floor(v))) % 2 != 0;
    const TRgb diamond = dark ? Hex(0x4c1d95) : Hex(0x8b5cf6);
    // The lines run along the diamonds' edges, where u or v is whole; a
    // pixel is on one when it is within 1.5 pixels of it.
    const float pixelsPerUnit = 1 / std::sqrt(1 / (CellX * CellX) + 1 / (CellY * CellY));
    // Shifting by a half before and after gives the distance to the nearest whole number on either
    // side. A unit is about 98 pixels here, so u = 1.99 is 0.01 from 2, about 1 pixel, and lies on
    // the line.
    const float du = std::abs(Fraction(u + 0.5f) - 0.5f) * pixelsPerUnit;
    const float dv = std::abs(Fraction(v + 0.5f) - 0.5f) * pixelsPerUnit;
    return std::min(du, dv) < 1.5f ? Hex(0xe9d5ff) : diamond;
  });
}

// 12: a tartan of green, red and navy bands on sand.
void DrawPlaid(TBitmap& bitmap) {
  struct TBand {
    float Start, Width;
    uint32_t Colour;
    float Alpha;
  };
  constexpr float Repeat = 160;
  const std::array<TBand, 5> Bands{{{0, 46, 0x1f5e3b, 0.55f},
                                    {62, 14, 0xb3262c, 0.6f},
                                    {90, 3, 0xffffff, 0.7f},
                                    {108, 28, 0x1d2f5e, 0.5f},
                                    {146, 3, 0xf5c542, 0.8f}}};
  // Lays the bands over colour for a position along one axis; calling it once per axis weaves the
  // cloth.
  const auto cross = [&](TRgb colour, float along) {
    // The position within the 160-pixel repeat. The stretches no band covers keep the colour
    // passed in.
    const float at = Fraction(along / Repeat) * Repeat;
    for (const TBand& band : Bands) {
      if (at >= band.Start && at < band.Start + band.Width) {
        colour = Mix(colour, Hex(band.Colour), band.Alpha);
      }
    }
    return colour;
  };
  FillSampled(bitmap, 2, [&](TVec p) {
    // The bands across go on first and those running down are blended over them. Where two green
    // bands cross, the green share rises from 0.55 to about 0.8, which gives the darker squares of
    // a tartan. The added 20 and 27 only shift the pattern.
    TRgb colour = cross(cross(Hex(0xf1dfba), p.Y + 20), p.X + 27);
    // The twill: fine diagonal ribs.
    if (Fraction((p.X + p.Y) / 4) < 0.5f) colour = Mix(colour, Hex(0x000000), 0.07f);
    return colour;
  });
}

// 13: green hills under a sunny sky with clouds.
void DrawHills(TBitmap& bitmap) {
  // The ramp ends at 0.6, and the sky keeps its last colour from there down to the hills.
  FillTopToBottom(bitmap, std::array<TStop, 2>{{{0, Hex(0x3fa6f5)}, {0.6f, Hex(0xcdeeff)}}});
  FillCircle(bitmap, {105, 90}, 90, Hex(0xfff3a0), 0.25f);
  FillCircle(bitmap, {105, 90}, 55, Hex(0xffe04d));
  DrawCloud(bitmap, {590, 95}, 62, Hex(0xffffff), 0.95f);
  DrawCloud(bitmap, {330, 150}, 44, Hex(0xffffff), 0.9f);
  DrawCloud(bitmap, {720, 230}, 34, Hex(0xffffff), 0.85f);
  // Far hill first, so that each nearer one covers the foot of the one behind.
  FillBelowWave(bitmap, 360, 34, 520, 0.6f, Hex(0xa4d67c));
  FillBelowWave(bitmap, 440, 38, 440, 2.4f, Hex(0x63b54c));
  FillBelowWave(bitmap, 525, 26, 600, 4.0f, Hex(0x2f8a3a));
  TSeededRandom random(13);
  const std::array<TRgb, 3> Flowers{Hex(0xffe04d), Hex(0xff7eb6), Hex(0xffffff)};
  for (int i = 0; i < 90; ++i) {
    const float x = random.Between(0, Width);
    // Repeats the front hill's wave, with its amplitude 26, wavelength 600 and phase 4, starting
    // 13 pixels below its edge. Flowers are at most 4 in radius and so stay on that hill; change
    // the two places together.
    const float y = random.Between(530 + 26 * std::sin(2 * Pi / 600 * x + 4.0f) + 8, Height);
    FillCircle(bitmap, {x, y}, random.Between(2, 4), random.Pick(Flowers));
  }
}

// 14: confetti of bright strips, dots and triangles on a pale ground.
void DrawConfetti(TBitmap& bitmap) {
  FillSampled(bitmap, 1, [&](TVec p) {
    return Mix(Hex(0xfdf0ff), Hex(0xd9f0ff), (p.X + p.Y) / (Width + Height));
  });
  const std::array<TRgb, 7> Colours{Hex(0xf43f5e), Hex(0xf59e0b), Hex(0x10b981), Hex(0x3b82f6),
                                    Hex(0xa855f7), Hex(0xec4899), Hex(0x06b6d4)};
  TSeededRandom random(14);
  for (int i = 0; i < 260; ++i) {
    // Centres may lie up to 10 pixels outside, so that some pieces are cut by the edge as if the
    // confetti went on.
    const TVec at{random.Between(-10, Width + 10), random.Between(-10, Height + 10)};
    const float turn = random.Between(0, Pi);
    const TRgb colour = random.Pick(Colours);
    // One draw chooses the shape: strips below 0.55, dots up to 0.8 and triangles for the
    // remaining fifth.
    const float kind = random.Between(0, 1);
    if (kind < 0.55f) {
      const float half = random.Between(6, 14);
      // A negative radius gives the opposite point, so at is the middle of the strip.
      FillCapsule(bitmap, Polar(at, half, turn), Polar(at, -half, turn), random.Between(2.5f, 4.5f),
                  colour);
    } else if (kind < 0.8f) {
      FillCircle(bitmap, at, random.Between(3.5f, 7), colour);
    } else {
      FillPolygon(bitmap, RegularPolygon(at, random.Between(6, 11), 3, turn), colour);
    }
  }
}

// 15: a two-armed spiral in indigo and pink.
void DrawSpiral(TBitmap& bitmap) {
  constexpr float Period = 90;
  FillSampled(bitmap, 3, [&](TVec p) {
    const TVec q = p - Middle;
    const float r = Length(q);
    // The angle term jumps from 1 to -1 at the left of the middle. That is a whole number of
    // turns, which Fraction drops, so no seam shows: at r = 90 the sums are 2 and 0, both with
    // fraction 0. The factor 2 is also the number of arms and has to stay whole.
    const float turns = r / Period + 2 * (std::atan2(q.Y, q.X) / (2 * Pi));
    const TRgb arm = Fraction(turns) < 0.5f ? Hex(0xf5b3f0) : Hex(0x4338ca);
    return Mix(arm, Hex(0x1e1b4b), std::clamp(r / 600, 0.0f, 1.0f) * 0.7f);
  });
}

// 16: a rainbow against a clearing grey sky, its feet in clouds.
void DrawRainbow(TBitmap& bitmap) {
  FillTopToBottom(bitmap, std::array<TStop, 2>{{{0, Hex(0x4a5a78)}, {1, Hex(0xc5d0e0)}}});
  const TVec centre{Middle.X, 650};
  // Outermost colour first.
  const std::array<uint32_t, 7> Colours{0xe53935, 0xfb8c00, 0xfdd835, 0x43a047,
                                        0x1e88e5, 0x3949ab, 0x8e24aa};
  constexpr float Band = 26;
  for (size_t i = 0; i < Colours.size(); ++i) {
    // Radii count the middle of each band: 487 for the first, 331 for the last. The extra half
    // pixel of width makes neighbours overlap slightly, so that the sky doesn't shine through
    // between their soft edges.
    FillRing(bitmap, centre, 500 - Band * (float(i) + 0.5f), Band + 0.5f, Hex(Colours[i]), 0.9f);
  }
  // Drawn after the bands to cover their ends.
  DrawCloud(bitmap, {120, 585}, 95, Hex(0xf4f6fa));
  DrawCloud(bitmap, {660, 590}, 105, Hex(0xf4f6fa));
  DrawCloud(bitmap, {180, 110}, 50, Hex(0x6b7a96), 0.8f);
  DrawCloud(bitmap, {560, 70}, 60, Hex(0x6b7a96), 0.8f);
}

// Pairs a scene's painter with the colours of its number. The place in Scenes is the picture's
// number less one, so reordering the entries renumbers the pictures, while the seeds stay with
// their functions.
struct TScene {
  void (*Draw)(TBitmap&);
  TNumberStyle Number;
};

// Each number is white or nearly, shading to a tint of its picture, with an
// outline from the darkest end of the picture's colours.
const std::array<TScene, PictureCount> Scenes{{
    {DrawSunset, {Hex(0xffffff), Hex(0xffd9ec), Hex(0x1d1447)}},
    {DrawWaves, {Hex(0xffffff), Hex(0xd3f1ff), Hex(0x0b3b6e)}},
    {DrawStarryNight, {Hex(0xfffbe0), Hex(0xffd84d), Hex(0x120a33)}},
    {DrawCandyStripes, {Hex(0xffffff), Hex(0xffe0ee), Hex(0x8a1144)}},
    {DrawRings, {Hex(0xffffff), Hex(0xccfbf1), Hex(0x042f2e)}},
    {DrawMountains, {Hex(0xffffff), Hex(0xe3e8ff), Hex(0x23264d)}},
    {DrawChecker, {Hex(0xffffff), Hex(0xf0ffd6), Hex(0x1f3a08)}},
    {DrawBubbles, {Hex(0xffffff), Hex(0xd6e8ff), Hex(0x0b1f4d)}},
    {DrawPolkaDots, {Hex(0xfff8e7), Hex(0xffdd7a), Hex(0x5c0a0a)}},
    {DrawSunburst, {Hex(0xffffff), Hex(0xfff0c4), Hex(0x7a2e00)}},
    {DrawHarlequin, {Hex(0xffffff), Hex(0xede9fe), Hex(0x2e1065)}},
    {DrawPlaid, {Hex(0xffffff), Hex(0xfdf3dc), Hex(0x14301f)}},
    {DrawHills, {Hex(0xffffff), Hex(0xeaffea), Hex(0x1b4d1f)}},
    {DrawConfetti, {Hex(0xffffff), Hex(0xf3e8ff), Hex(0x3b0764)}},
    {DrawSpiral, {Hex(0xffffff), Hex(0xfae8ff), Hex(0x1e1b4b)}},
    {DrawRainbow, {Hex(0xffffff), Hex(0xeef2ff), Hex(0x1e2a4a)}},
}};

}  // namespace

TBitmap DrawPicture(int number) {
  // Checked before the number is used as an index, which would wrap round for 0.
  if (number < 1 || number > PictureCount) {
    throw std::invalid_argument("no picture number " + std::to_string(number));
  }
  const TScene& scene = Scenes[size_t(number - 1)];
  TBitmap bitmap(PictureWidth, PictureHeight);
  scene.Draw(bitmap);
  // Comes after the scene, which sets the pixels it darkens, and before the number, whose colours
  // are to stay as given.
  Vignette(bitmap, 0.35f);
  DrawNumber(bitmap, number, Middle, scene.Number);
  return bitmap;
}

}  // namespace vemlo::pictures

#pragma once

// Drawing with smooth edges, straight onto a bitmap's pixels.
//
// Shapes are given by their signed distance: a function of a point that is
// negative inside the shape, positive outside and about the distance in
// pixels to the outline. A pixel is covered by the share of a one-pixel band
// around the outline that lies inside, which gives edges without stairs at
// the cost of one distance per pixel. Patterns that fill the whole picture
// (stripes, checkers, rays) have no single outline; FillSampled averages
// several samples inside each pixel instead.
//
// Coordinates are floats in pixels; the centre of pixel (x, y) is at
// (x + 0.5, y + 0.5). Colours are floats from 0 to 255 per channel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "raster/Bitmap.h"

namespace vemlo::pictures {

inline constexpr float Pi = 3.14159265358979f;

struct TVec {
  float X = 0;
  float Y = 0;
  friend TVec operator+(TVec a, TVec b) { return {a.X + b.X, a.Y + b.Y}; }
  friend TVec operator-(TVec a, TVec b) { return {a.X - b.X, a.Y - b.Y}; }
  friend TVec operator*(TVec a, float s) { return {a.X * s, a.Y * s}; }
};

inline float Dot(TVec a, TVec b) {
  return a.X * b.X + a.Y * b.Y;
}
inline float Length(TVec a) {
  return std::sqrt(Dot(a, a));
}
// The point at distance radius from centre in the direction of angle
// (radians, clockwise from the x axis because y grows downwards).
inline TVec Polar(TVec centre, float radius, float angle) {
  return {centre.X + radius * std::cos(angle), centre.Y + radius * std::sin(angle)};
}

struct TRgb {
  float R = 0;
  float G = 0;
  float B = 0;
};

// 0xRRGGBB as written in a colour picker.
constexpr TRgb Hex(uint32_t rgb) {
  return {float((rgb >> 16) & 0xFF), float((rgb >> 8) & 0xFF), float(rgb & 0xFF)};
}

// a at t = 0, b at t = 1.
inline TRgb Mix(TRgb a, TRgb b, float t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

inline TRgb PixelToRgb(TPixel p) {
  return {float(PixelRed(p)), float(PixelGreen(p)), float(PixelBlue(p))};
}

inline TPixel RgbToPixel(TRgb c) {
  const auto channel = [](float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
  return PixelFromRGB(channel(c.R), channel(c.G), channel(c.B));
}

// Puts colour over pixel with the given opacity (0 to 1).
inline void BlendPixel(TPixel& pixel, TRgb colour, float alpha) {
  if (alpha <= 0) return;
  pixel = alpha >= 1 ? RgbToPixel(colour) : RgbToPixel(Mix(PixelToRgb(pixel), colour, alpha));
}

// How much of a pixel a shape covers, from the signed distance of its centre
// to the outline; softness widens the band for blurred edges such as shadows.
inline float Coverage(float distance, float softness = 1) {
  return std::clamp(0.5f - distance / softness, 0.0f, 1.0f);
}

// A colour ramp: colours at positions from 0 to 1, in increasing order.
struct TStop {
  float At;
  TRgb Colour;
};
TRgb RampColour(std::span<const TStop> ramp, float t);

// Sets every pixel to the average of colourAt over samples x samples points
// spread evenly inside it (1 sample: its centre).
template <typename F>
void FillSampled(TBitmap& bitmap, int samples, F&& colourAt) {
  const float step = 1.0f / float(samples);
  const float share = 1.0f / float(samples * samples);
  for (int y = 0; y < bitmap.Height(); ++y) {
    TPixel* row = bitmap.RowPixels(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      TRgb sum;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const TRgb c = colourAt(
              TVec{float(x) + (float(sx) + 0.5f) * step, float(y) + (float(sy) + 0.5f) * step});
          sum = {sum.R + c.R, sum.G + c.G, sum.B + c.B};
        }
      }
      row[x] = RgbToPixel({sum.R * share, sum.G * share, sum.B * share});
    }
  }
}

// Blends colourAt over the pixels of bounds (clipped to the bitmap) by the
// coverage of the shape whose signed distance distanceAt gives.
template <typename FColour, typename FDistance>
void DrawShadedShape(TBitmap& bitmap, TRect bounds, FColour&& colourAt, float alpha,
                     FDistance&& distanceAt, float softness = 1) {
  if (!IntersectRect(bounds, bounds, bitmap.BoundsRect())) return;
  for (int y = bounds.Top; y < bounds.Bottom; ++y) {
    TPixel* row = bitmap.RowPixels(y);
    for (int x = bounds.Left; x < bounds.Right; ++x) {
      const TVec p{float(x) + 0.5f, float(y) + 0.5f};
      const float cover = alpha * Coverage(distanceAt(p), softness);
      if (cover > 0) BlendPixel(row[x], colourAt(p), cover);
    }
  }
}

// The same in one colour.
template <typename F>
void DrawShape(TBitmap& bitmap, TRect bounds, TRgb colour, float alpha, F&& distanceAt,
               float softness = 1) {
  DrawShadedShape(
      bitmap, bounds, [colour](TVec) { return colour; }, alpha, distanceAt, softness);
}

// The pixels within margin of the box from a to b.
TRect BoundsAround(TVec a, TVec b, float margin);

// Signed distances.
float CircleDistance(TVec p, TVec centre, float radius);
// To the segment from a to b (never negative); a capsule of radius r is
// SegmentDistance - r.
float SegmentDistance(TVec p, TVec a, TVec b);
// A box from low to high (its top-left and bottom-right corners) with its
// corners rounded by radius.
float RoundedBoxDistance(TVec p, TVec low, TVec high, float radius);
// A polygon closed from its last point to its first, even-odd inside.
float PolygonDistance(TVec p, std::span<const TVec> points);

// Outlines for PolygonDistance.
std::vector<TVec> StarPoints(TVec centre, float outer, float inner, int tips, float turn);
std::vector<TVec> RegularPolygon(TVec centre, float radius, int corners, float turn);

// Whole shapes.
void FillCircle(TBitmap& bitmap, TVec centre, float radius, TRgb colour, float alpha = 1);
void FillRing(TBitmap& bitmap, TVec centre, float radius, float width, TRgb colour,
              float alpha = 1);
void FillCapsule(TBitmap& bitmap, TVec a, TVec b, float radius, TRgb colour, float alpha = 1);
void FillPolygon(TBitmap& bitmap, std::span<const TVec> points, TRgb colour, float alpha = 1);

// Darkens the picture towards its corners by up to strength (0 to 1).
void Vignette(TBitmap& bitmap, float strength);

}  // namespace vemlo::pictures

/*
 * Turns geometry into blended pixels. Each Fill function here hands DrawShape a box of pixels and
 * a signed distance; DrawShape clips the box to the bitmap and blends the colour in by coverage,
 * so a shape may hang over the picture's edge. The boxes are slightly larger than the shapes,
 * because a soft edge reaches half a pixel past the outline. Vignette instead works on the pixels
 * as they stand and darkens whatever was painted before it.
 */
#include "tools/make-pictures/Paint.h"

namespace vemlo::pictures {

TRgb RampColour(std::span<const TStop> ramp, float t) {
  if (t <= ramp.front().At) return ramp.front().Colour;
  for (size_t i = 1; i < ramp.size(); ++i) {
    if (t <= ramp[i].At) {
      // t lies above the previous stop here, so span is above zero even when two stops share a
      // position. Between stops at 0.35 and 0.75, t = 0.45 mixes in a quarter of the second
      // colour.
      const float span = ramp[i].At - ramp[i - 1].At;
      return Mix(ramp[i - 1].Colour, ramp[i].Colour, (t - ramp[i - 1].At) / span);
    }
  }
  return ramp.back().Colour;
}

TRect BoundsAround(TVec a, TVec b, float margin) {
  // Rounding outwards keeps partly touched pixels: 10.5 with margin 3 gives 7 to 14, the 14
  // exclusive.
  return {int(std::floor(std::min(a.X, b.X) - margin)),
          int(std::floor(std::min(a.Y, b.Y) - margin)), int(std::ceil(std::max(a.X, b.X) + margin)),
          int(std::ceil(std::max(a.Y, b.Y) + margin))};
}

float CircleDistance(TVec p, TVec centre, float radius) {
  return Length(p - centre) - radius;
}

float SegmentDistance(TVec p, TVec a, TVec b) {
  const TVec ab = b - a;
  const TVec ap = p - a;
  const float lengthSquared = Dot(ab, ab);
  // t is the place along the segment nearest to p. Clamping it makes the ends round, and a segment
  // of no length counts as a point instead of dividing by zero.
  const float t = lengthSquared > 0 ? std::clamp(Dot(ap, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return Length(ap - ab * t);
}

float RoundedBoxDistance(TVec p, TVec low, TVec high, float radius) {
  const TVec centre = (low + high) * 0.5f;
  const TVec half = (high - low) * 0.5f;
  // q: how far p lies beyond the box shrunk by radius, along each axis.
  const TVec q{std::abs(p.X - centre.X) - half.X + radius,
               std::abs(p.Y - centre.Y) - half.Y + radius};
  // For a box from (0, 0) to (20, 10) with radius 2, the point (23, 5) has q = (5, -3), so outside
  // is 5, inside 0 and the distance 3.
  const float outside = Length(TVec{std::max(q.X, 0.0f), std::max(q.Y, 0.0f)});
  const float inside = std::min(std::max(q.X, q.Y), 0.0f);
  return outside + inside - radius;
}

// The distance is that to the nearest edge; the sign flips for every edge a
// ray from p to the right crosses.
float PolygonDistance(TVec p, std::span<const TVec> points) {
  // There must be at least one point.
  float nearest = Length(p - points[0]);
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const TVec a = points[j];
    const TVec b = points[i];
    nearest = std::min(nearest, SegmentDistance(p, a, b));
    // Testing one end with > and the other with its opposite counts a corner shared by two edges
    // once and skips level edges, so the division never meets a zero height.
    if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y)) {
      inside = !inside;
    }
  }
  return inside ? -nearest : nearest;
}

std::vector<TVec> StarPoints(TVec centre, float outer, float inner, int tips, float turn) {
  std::vector<TVec> points;
  for (int i = 0; i < 2 * tips; ++i) {
    // The first tip points up, then clockwise.
    const float angle = turn - Pi / 2 + float(i) * Pi / float(tips);
    points.push_back(Polar(centre, i % 2 == 0 ? outer : inner, angle));
  }
  return points;
}

std::vector<TVec> RegularPolygon(TVec centre, float radius, int corners, float turn) {
  std::vector<TVec> points;
  for (int i = 0; i < corners; ++i) {
    points.push_back(Polar(centre, radius, turn - Pi / 2 + float(i) * 2 * Pi / float(corners)));
  }
  return points;
}

void FillCircle(TBitmap& bitmap, TVec centre, float radius, TRgb colour, float alpha) {
  DrawShape(bitmap, BoundsAround(centre, centre, radius + 1), colour, alpha,
            [&](TVec p) { return CircleDistance(p, centre, radius); });
}

void FillRing(TBitmap& bitmap, TVec centre, float radius, float width, TRgb colour, float alpha) {
  // radius is the middle of the band: radius 100 and width 10 paint from 95 to 105.
  DrawShape(bitmap, BoundsAround(centre, centre, radius + width / 2 + 1), colour, alpha,
            [&](TVec p) { return std::abs(CircleDistance(p, centre, radius)) - width / 2; });
}

void FillCapsule(TBitmap& bitmap, TVec a, TVec b, float radius, TRgb colour, float alpha) {
  DrawShape(bitmap, BoundsAround(a, b, radius + 1), colour, alpha,
            [&](TVec p) { return SegmentDistance(p, a, b) - radius; });
}

void FillPolygon(TBitmap& bitmap, std::span<const TVec> points, TRgb colour, float alpha) {
  TVec low = points[0];
  TVec high = points[0];
  for (TVec p : points) {
    low = {std::min(low.X, p.X), std::min(low.Y, p.Y)};
    high = {std::max(high.X, p.X), std::max(high.Y, p.Y)};
  }
  DrawShape(bitmap, BoundsAround(low, high, 1), colour, alpha,
            [&](TVec p) { return PolygonDistance(p, points); });
}

void Vignette(TBitmap& bitmap, float strength) {
  const TVec centre{float(bitmap.Width()) / 2, float(bitmap.Height()) / 2};
  // Half the diagonal, so r is close to 1 in the corners.
  const float reach = Length(centre);
  for (int y = 0; y < bitmap.Height(); ++y) {
    TPixel* row = bitmap.RowPixels(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const float r = Length(TVec{float(x) + 0.5f, float(y) + 0.5f} - centre) / reach;
      // Untouched in the middle, then smoothly darker towards the corners.
      const float t = std::clamp((r - 0.45f) / 0.55f, 0.0f, 1.0f);
      // Squaring t hides where the darkening starts: at r = 0.725, t is 0.5 and a quarter of
      // strength applies.
      BlendPixel(row[x], TRgb{}, strength * t * t);
    }
  }
}

}  // namespace vemlo::pictures

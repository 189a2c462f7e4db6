/*
 * Maps easing names to curves and evaluates them. A curve gives x and y as functions of a
 * parameter t, so the code first solves for the t that yields x, then computes y from it.
 */
#include "tools/vemlo-render/Easing.h"

#include <algorithm>
#include <cmath>

namespace vemlo {
namespace {

const struct {
  TEasing Easing;
  const char* Name;
} Names[] = {{TEasing::Linear, "linear"},
             {TEasing::EaseIn, "ease-in"},
             {TEasing::EaseOut, "ease-out"},
             {TEasing::EaseInOut, "ease-in-out"}};

// One coordinate of the curve at parameter t, its ends 0 and 1.
double Bezier(double p1, double p2, double t) {
  // The start point is 0, so its term drops out.
  const double u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The derivative of Bezier by t, the divisor in Newton's step.
double BezierSlope(double p1, double p2, double t) {
  const double u = 1 - t;
  return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace

// The match is exact, including case: "Ease-In" gives none.
std::optional<TEasing> EasingOfName(std::string_view name) {
  for (const auto& n : Names)
    if (name == n.Name) return n.Easing;
  return std::nullopt;
}

std::string EasingName(TEasing easing) {
  for (const auto& n : Names)
    if (easing == n.Easing) return n.Name;
  return "linear";
}

double CubicBezierAt(double x1, double y1, double x2, double y2, double x) {
  x = std::clamp(x, 0.0, 1.0);
  constexpr double Epsilon = 1e-9;
  // For ease-in-out at x = 0.5 this first guess already fits, and y is 0.5.
  double t = x;
  for (int i = 0; i < 8; ++i) {
    const double error = Bezier(x1, x2, t) - x;
    if (std::abs(error) < Epsilon) return Bezier(y1, y2, t);
    const double slope = BezierSlope(x1, x2, t);
    // A nearly flat slope would throw t far off, so halving takes over, as it does when t leaves 0
    // to 1.
    if (std::abs(slope) < 1e-6) break;
    t -= error / slope;
    if (t < 0 || t > 1) break;
  }
  // x of the curve rises with t (control points' x within 0 to 1): halve.
  double lo = 0, hi = 1;
  // Newton's last t is dropped, as it may lie outside the bracket.
  t = x;
  for (int i = 0; i < 60 && hi - lo > Epsilon; ++i) {
    if (Bezier(x1, x2, t) < x)
      lo = t;
    else
      hi = t;
    t = (lo + hi) / 2;
  }
  return Bezier(y1, y2, t);
}

double Ease(TEasing easing, double x) {
  switch (easing) {
    case TEasing::EaseIn:
      return CubicBezierAt(0.42, 0, 1, 1, x);
    case TEasing::EaseOut:
      return CubicBezierAt(0, 0, 0.58, 1, x);
    case TEasing::EaseInOut:
      return CubicBezierAt(0.42, 0, 0.58, 1, x);
    default:
      return std::clamp(x, 0.0, 1.0);
  }
}

}  // namespace vemlo

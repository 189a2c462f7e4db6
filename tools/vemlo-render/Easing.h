#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vemlo {

// The timing curves of a transition: CSS's linear, ease-in, ease-out and
// ease-in-out, the last three the cubic Bézier curves from (0, 0) to (1, 1)
// through the control points (0.42, 0; 1, 1), (0, 0; 0.58, 1) and
// (0.42, 0; 0.58, 1).
enum class TEasing { Linear, EaseIn, EaseOut, EaseInOut };

// The curve of a name as the command line gives it ("ease-in"), or none.
std::optional<TEasing> EasingOfName(std::string_view name);
std::string EasingName(TEasing easing);

// The y of a cubic Bézier curve from (0, 0) through (x1, y1), (x2, y2) to
// (1, 1) at x (0 to 1; clamped), its parameter found by Newton's method and,
// where that does not settle, by halving.
double CubicBezierAt(double x1, double y1, double x2, double y2, double x);

// How far a transition has got, 0 to 1, at the fraction x of its time.
double Ease(TEasing easing, double x);

}  // namespace vemlo

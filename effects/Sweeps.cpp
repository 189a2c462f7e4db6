#include "effects/Sweeps.h"

#include <array>
#include <cmath>
#include <numbers>

#include "effects/Blinds.h"
#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"

namespace vemlo {
namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

// Nearest integer, ties to even (the default rounding mode).
int Round(long double value) {
  return int(std::lrint(value));
}

// The distance from the centre (cx, cy) to the corner (0, 0), rounded up,
// so that an arc of this radius passes through or just outside every corner.
// The sum of squares is taken in 64 bits: for a picture of any size it is
// what a 32-bit sum would be if that did not overflow.
int HalfDiagonal(int cx, int cy) {
  const long long sum = static_cast<long long>(cx) * cx + static_cast<long long>(cy) * cy;
  return int(std::ceil(std::sqrt(static_cast<long double>(sum))));
}

// Rows of the rectangle trains: periods of B = H div S rows, each showing a
// strip 2hb rows high about its middle row, hb = B * Progress div 200.
void AddRowStrips(std::vector<TRect>& rects, int Progress, int W, int H, int S) {
  const int B = AtLeastOne(H / AtLeastOne(S));
  const int hb = B * Progress / 200;
  AddSlats(rects, {0, B / 2 - hb, W, B / 2 + hb}, B, TSlatMove::Down, W, H);
}

// The same across the width: periods of B = W div S columns.
void AddColumnStrips(std::vector<TRect>& rects, int Progress, int W, int H, int S) {
  const int B = AtLeastOne(W / AtLeastOne(S));
  const int hb = B * Progress / 200;
  AddSlats(rects, {B / 2 - hb, 0, B / 2 + hb, H}, B, TSlatMove::Right, W, H);
}

void DrawRects(TBitmap& Display, const TBitmap& Image, const std::vector<TRect>& rects) {
  DrawThroughRegion(Display, Image, TRegion::FromRects(rects));
}

// The points turned by Progress * pi / 50 about (cx, cy): a full clockwise
// turn over the run.
template <size_t N>
void DrawTurned(TBitmap& Display, const TBitmap& Image, std::array<TPoint, N> points, int cx,
                int cy, int Progress) {
  RotatePoints(points, cx, cy, Progress * Pi / 50);
  DrawThroughRegion(Display, Image, CreatePolygonRgn(points));
}

}  // namespace

std::vector<TPoint> SectorPoints(int cx, int cy, int radius, long double startAngle,
                                 long double endAngle, int n) {
  std::vector<TPoint> points{{cx, cy}};
  if (n < 1) return points;
  points.reserve(size_t(n) + 1);
  const long double delta = (endAngle - startAngle) / n;
  long double a = startAngle;
  for (int k = 1; k <= n; ++k) {
    const long double sinA = std::sin(a), cosA = std::cos(a);
    points.push_back({cx + Round(radius * cosA), cy + Round(radius * sinA)});
    a += delta;
  }
  return points;
}

TRegion CreateSectorRegion(int cx, int cy, int radius, long double startAngle, long double endAngle,
                           int n) {
  return CreatePolygonRgn(SectorPoints(cx, cy, radius, startAngle, endAngle, n));
}

void RotatePoints(std::span<TPoint> points, int cx, int cy, long double angle) {
  const long double sinA = std::sin(angle), cosA = std::cos(angle);
  for (TPoint& p : points) {
    const long double dx = p.X - cx, dy = p.Y - cy;
    p = {cx + Round(dx * cosA - dy * sinA), cy + Round(dx * sinA + dy * cosA)};
  }
}

// A sector from twelve o'clock about the centre, its arc through the
// corners, with one arc point per percent 3.6 degrees apart: it spans
// (Progress - 1) * 3.6 degrees.
void SweepClockwise(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                    int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int cx = W / 2, cy = H / 2;
  DrawThroughRegion(Display, Image,
                    CreateSectorRegion(cx, cy, HalfDiagonal(cx, cy), -Pi / 2,
                                       Progress * Pi / 50 - Pi / 2, Progress));
}

void SweepAnticlockwise(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                        int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int cx = W / 2, cy = H / 2;
  DrawThroughRegion(Display, Image,
                    CreateSectorRegion(cx, cy, HalfDiagonal(cx, cy), -Pi / 2,
                                       Progress * -Pi / 50 - Pi / 2, Progress));
}

void RectanglesApearFromLeftAndDisapearToRight(TBitmap& Display, const TBitmap& Image,
                                               const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  std::vector<TRect> rects;
  AddRowStrips(rects, Progress, W, H, S);
  AddBlindSlats(rects, AtLeastOne(X), Progress, TSlatMove::Right, W, H);
  DrawRects(Display, Image, rects);
}

void RectanglesApearFromRightAndDisapearToLeft(TBitmap& Display, const TBitmap& Image,
                                               const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  std::vector<TRect> rects;
  AddRowStrips(rects, Progress, W, H, S);
  AddBlindSlats(rects, AtLeastOne(X), Progress, TSlatMove::Left, W, H);
  DrawRects(Display, Image, rects);
}

void RectanglesApearFromUpAndDisapearToBottom(TBitmap& Display, const TBitmap& Image,
                                              const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  std::vector<TRect> rects;
  AddColumnStrips(rects, Progress, W, H, S);
  AddBlindSlats(rects, AtLeastOne(Y), Progress, TSlatMove::Down, W, H);
  DrawRects(Display, Image, rects);
}

void RectanglesApearFromBottomAndDisapearToUp(TBitmap& Display, const TBitmap& Image,
                                              const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  std::vector<TRect> rects;
  AddColumnStrips(rects, Progress, W, H, S);
  AddBlindSlats(rects, AtLeastOne(Y), Progress, TSlatMove::Up, W, H);
  DrawRects(Display, Image, rects);
}

// The X by Y rectangle about the centre, turning.
void RotationalRectangle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int cx = W / 2, cy = H / 2, hx = X / 2, hy = Y / 2;
  DrawTurned<4>(Display, Image,
                {{{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}}},
                cx, cy, Progress);
}

// A four-pointed star about the centre, turning: its tips twice the progress
// extents from the centre, its inner corners those of the turning rectangle.
void RotationalStar(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                    int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int cx = W / 2, cy = H / 2, hx = X / 2, hy = Y / 2;
  DrawTurned<8>(Display, Image,
                {{{cx - 2 * X, cy},
                  {cx - hx, cy - hy},
                  {cx, cy - 2 * Y},
                  {cx + hx, cy - hy},
                  {cx + 2 * X, cy},
                  {cx + hx, cy + hy},
                  {cx, cy + 2 * Y},
                  {cx - hx, cy + hy}}},
                cx, cy, Progress);
}

}  // namespace vemlo

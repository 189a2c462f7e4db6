#include "tools/make-pictures/Digits.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace vemlo::pictures {
namespace {

// A digit is drawn in a cell of CellWidth x CellHeight pixels. Most digits are
// the cell itself, a box with rounded corners, with boxes cut out of it: the
// counters of 0, 6, 8 and 9 and the bays of 2, 3, 4, 5 and 7 that open out of
// the cell. What is left is strokes Stroke pixels thick, as on a seven-segment
// display but joined, with every corner rounded.
constexpr float CellWidth = 210;
constexpr float CellHeight = 370;
constexpr float Stroke = 56;
constexpr float CellRounding = 44;
constexpr float CutRounding = 22;
// Where a bay opens out of the cell, the two stroke ends it leaves are
// rounded over about this many pixels.
constexpr float ExitRounding = 36;

// A box cut out of the cell, in cell coordinates.
struct TCut {
  float Left, Top, Right, Bottom;
};

// The inner edges of the strokes, and Out for a bay that runs out of the cell.
constexpr float Left = Stroke;
constexpr float Right = CellWidth - Stroke;
constexpr float Top = Stroke;
constexpr float Bottom = CellHeight - Stroke;
constexpr float AboveMiddle = CellHeight / 2 - Stroke / 2;
constexpr float BelowMiddle = CellHeight / 2 + Stroke / 2;
constexpr float Out = 100;
constexpr float OutLeft = -Out;
constexpr float OutRight = CellWidth + Out;
constexpr float OutTop = -Out;
constexpr float OutBottom = CellHeight + Out;

std::vector<TCut> DigitCuts(int digit) {
  // One digit a line.
  // clang-format off
  switch (digit) {
    case 0: return {{Left, Top, Right, Bottom}};
    case 2: return {{OutLeft, Top, Right, AboveMiddle}, {Left, BelowMiddle, OutRight, Bottom}};
    case 3: return {{OutLeft, Top, Right, AboveMiddle}, {OutLeft, BelowMiddle, Right, Bottom}};
    case 4: return {{Left, OutTop, Right, AboveMiddle}, {OutLeft, BelowMiddle, Right, OutBottom}};
    case 5: return {{Left, Top, OutRight, AboveMiddle}, {OutLeft, BelowMiddle, Right, Bottom}};
    case 6: return {{Left, Top, OutRight, AboveMiddle}, {Left, BelowMiddle, Right, Bottom}};
    case 7: return {{OutLeft, Top, Right, OutBottom}};
    case 8: return {{Left, Top, Right, AboveMiddle}, {Left, BelowMiddle, Right, Bottom}};
    case 9: return {{Left, Top, Right, AboveMiddle}, {OutLeft, BelowMiddle, Right, Bottom}};
  }
  // clang-format on
  throw std::invalid_argument("no cuts for digit " + std::to_string(digit));
}

// The union of two shapes by their distances, the inner corners where they
// meet filled over about blend pixels.
float SmoothUnion(float a, float b, float blend) {
  const float h = std::max(blend - std::abs(a - b), 0.0f) / blend;
  return std::min(a, b) - h * h * blend / 4;
}

// The common part of two shapes, the corners where their outlines cross
// rounded over about blend pixels.
float SmoothIntersection(float a, float b, float blend) {
  const float h = std::max(blend - std::abs(a - b), 0.0f) / blend;
  return std::max(a, b) + h * h * blend / 4;
}

// A one made of cut boxes would be a bar at the side of its cell; it gets a
// stem in the middle, a flag and a foot instead.
float OneDistance(TVec p) {
  constexpr float StemX = CellWidth * 0.56f;
  const float stem = RoundedBoxDistance(p, {StemX - Stroke / 2, 0},
                                        {StemX + Stroke / 2, CellHeight - Stroke / 2}, Stroke / 2);
  const float flag = SegmentDistance(p, {StemX, Stroke / 2}, {CellWidth * 0.14f, 118}) - Stroke / 2;
  const float foot = RoundedBoxDistance(p, {CellWidth * 0.12f, CellHeight - Stroke},
                                        {CellWidth * 0.92f, CellHeight}, Stroke / 2);
  return SmoothUnion(SmoothUnion(stem, flag, 24), foot, 24);
}

// Signed distance to digit, p in cell coordinates.
float DigitDistance(int digit, TVec p) {
  if (digit == 1) return OneDistance(p);
  float d = RoundedBoxDistance(p, {0, 0}, {CellWidth, CellHeight}, CellRounding);
  for (const TCut& c : DigitCuts(digit)) {
    const float cut = RoundedBoxDistance(p, {c.Left, c.Top}, {c.Right, c.Bottom}, CutRounding);
    d = SmoothIntersection(d, -cut, ExitRounding);
  }
  return d;
}

constexpr float OutlineWidth = 9;
constexpr float DigitGap = 40;  // between the outlines of two digits
constexpr TVec ShadowOffset{12, 14};
constexpr float ShadowSoftness = 16;
constexpr float ShadowAlpha = 0.55f;

struct TPlacedDigit {
  int Digit;
  TVec Corner;  // of its cell
};

}  // namespace

void DrawNumber(TBitmap& bitmap, int number, TVec centre, const TNumberStyle& style) {
  if (number < 0 || number > 99) throw std::invalid_argument("number out of range");
  std::vector<int> digits;
  if (number >= 10) digits.push_back(number / 10);
  digits.push_back(number % 10);

  const float pitch = CellWidth + 2 * OutlineWidth + DigitGap;
  const float width = float(digits.size()) * pitch - 2 * OutlineWidth - DigitGap;
  const TVec corner{centre.X - width / 2, centre.Y - CellHeight / 2};
  std::vector<TPlacedDigit> placed;
  for (size_t i = 0; i < digits.size(); ++i) {
    placed.push_back({digits[i], corner + TVec{float(i) * pitch, 0}});
  }
  const auto distance = [&](TVec p) {
    float d = 1e9f;
    for (const TPlacedDigit& digit : placed) {
      d = std::min(d, DigitDistance(digit.Digit, p - digit.Corner));
    }
    return d;
  };

  TRect bounds = BoundsAround(corner, corner + TVec{width, CellHeight} + ShadowOffset,
                              OutlineWidth + ShadowSoftness);
  if (!IntersectRect(bounds, bounds, bitmap.BoundsRect())) return;
  for (int y = bounds.Top; y < bounds.Bottom; ++y) {
    TPixel* row = bitmap.RowPixels(y);
    const float shade = std::clamp((float(y) - corner.Y) / CellHeight, 0.0f, 1.0f);
    const TRgb fill = Mix(style.FillTop, style.FillBottom, shade);
    for (int x = bounds.Left; x < bounds.Right; ++x) {
      const TVec p{float(x) + 0.5f, float(y) + 0.5f};
      const float d = distance(p);
      const float shadowDistance = distance(p - ShadowOffset) - OutlineWidth;
      BlendPixel(row[x], TRgb{}, ShadowAlpha * Coverage(shadowDistance, ShadowSoftness));
      BlendPixel(row[x], style.Outline, Coverage(d - OutlineWidth));
      BlendPixel(row[x], fill, Coverage(d));
    }
  }
}

}  // namespace vemlo::pictures

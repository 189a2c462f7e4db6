#include "effects/Blinds.h"

#include <cassert>
#include <utility>

#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"

namespace vemlo {
namespace {

void DrawBlind(TBitmap& Display, const TBitmap& Image, int period, int Progress, TSlatMove move,
               int W, int H) {
  std::vector<TRect> slats;
  AddBlindSlats(slats, period, Progress, move, W, H);
  DrawThroughRegion(Display, Image, TRegion::FromRects(slats));
}

// The spans [k * cell - half, k * cell + half) for k = 0 to count, with the
// ones that overlap or touch merged, in increasing order.
std::vector<std::pair<int, int>> GridSpans(int count, int cell, int half) {
  std::vector<std::pair<int, int>> spans;
  if (half <= 0) return spans;
  for (int k = 0; k <= count; ++k) {
    const int first = k * cell - half, last = k * cell + half;
    if (!spans.empty() && first <= spans.back().second)
      spans.back().second = last;
    else
      spans.emplace_back(first, last);
  }
  return spans;
}

}  // namespace

void AddSlats(std::vector<TRect>& rects, TRect first, int period, TSlatMove move, int W, int H) {
  assert(period >= 1);
  const auto built = [&](const TRect& slat) {
    switch (move) {
      case TSlatMove::Right:
        return slat.Left < W;
      case TSlatMove::Left:
        return slat.Right >= 0;
      case TSlatMove::Down:
        return slat.Top < H;
      case TSlatMove::Up:
        return slat.Bottom >= 0;
    }
    return false;
  };
  const int dx = move == TSlatMove::Right ? period : move == TSlatMove::Left ? -period : 0;
  const int dy = move == TSlatMove::Down ? period : move == TSlatMove::Up ? -period : 0;
  for (TRect slat = first; built(slat); OffsetRect(slat, dx, dy)) rects.push_back(slat);
}

void AddBlindSlats(std::vector<TRect>& rects, int period, int Progress, TSlatMove move, int W,
                   int H) {
  const int opening = period * Progress / 100;
  const TRect first = move == TSlatMove::Right  ? TRect{0, 0, opening, H}
                      : move == TSlatMove::Left ? TRect{W - opening, 0, W, H}
                      : move == TSlatMove::Down ? TRect{0, 0, W, opening}
                                                : TRect{0, H - opening, W, H};
  AddSlats(rects, first, period, move, W, H);
}

void BlindVertically(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                     int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int B = AtLeastOne(W / AtLeastOne(S));
  DrawBlind(Display, Image, B, Progress, TSlatMove::Right, W, H);
}

void BlindHorizontally(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int B = AtLeastOne(H / AtLeastOne(S));
  DrawBlind(Display, Image, B, Progress, TSlatMove::Down, W, H);
}

void UnevenBlindFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawBlind(Display, Image, AtLeastOne(X), Progress, TSlatMove::Right, W, H);
}

void UnevenBlindFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                          int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawBlind(Display, Image, AtLeastOne(X), Progress, TSlatMove::Left, W, H);
}

void UnevenBlindFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                        int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawBlind(Display, Image, AtLeastOne(Y), Progress, TSlatMove::Down, W, H);
}

void UnevenBlindFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                           int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawBlind(Display, Image, AtLeastOne(Y), Progress, TSlatMove::Up, W, H);
}

// A rectangle 2hx by 2hy about every point (i * cw, j * ch) of a grid with
// G + 1 points along each side, edges included. The half sizes come from
// the whole S and the cells from the halved one, so the rectangles come to
// touch as Progress nears 100.
void RectangularShred(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                      int Progress) {
  auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  S = AtLeastOne(S);
  const int hx = X / S, hy = Y / S;
  const int G = S > 1 ? S / 2 : S;
  const int cw = W / G, ch = H / G;
  // Rectangle (i, j) is column span i by row span j, so the (G + 1)^2
  // rectangles cover exactly the merged column spans by the merged row spans.
  const auto columns = GridSpans(G, cw, hx);
  const auto rows = GridSpans(G, ch, hy);
  std::vector<TRect> rects;
  rects.reserve(columns.size() * rows.size());
  for (const auto& [top, bottom] : rows)
    for (const auto& [left, right] : columns) rects.push_back({left, top, right, bottom});
  DrawThroughRegion(Display, Image, TRegion::FromRects(rects));
}

}  // namespace vemlo

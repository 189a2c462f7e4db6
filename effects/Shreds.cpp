#include "effects/Shreds.h"

#include <algorithm>
#include <vector>

#include "effects/AxisRects.h"
#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"
#include "effects/Random.h"

namespace vemlo {
namespace {

// r1 - r2 of two successive draws, in that order.
int Jitter(int J) {
  const int r1 = RandomInt(J);
  const int r2 = RandomInt(J);
  return r1 - r2;
}

// One pass. extent is how far the bands have grown along a side of length
// along; they are stacked over a side of length across. Kinds name the
// horizontal bands' edges (right, left); for vertical bands read bottom, top.
// A jitter larger than the extent turns a piece around its anchor: outside
// the picture for an edge, across the middle line for kind 3.
void AddShreds(TAxisRects& shreds, TAxisRects::TAxis axis, int extent, int along, int across,
               int kind) {
  if (kind == 0) return;
  const int E = extent;
  const int L = along;
  const int J = E < L ? L / 7 : 0;
  const int thickness = 5 + across % 5;
  for (int a = 0; a < across; a += 5) {
    const int b = a + thickness;
    switch (kind) {
      case 1:
        shreds.Add(axis, L - E + Jitter(J), a, L, b);
        break;
      case 2:
        shreds.Add(axis, 0, a, E + Jitter(J), b);
        break;
      case 3:
        shreds.Add(axis, (L - E + Jitter(J)) / 2, a, L / 2, b);
        shreds.Add(axis, L / 2, a, (L + E + Jitter(J)) / 2, b);
        break;
      default:
        shreds.Add(axis, L - (E + Jitter(J)) / 2, a, L, b);
        shreds.Add(axis, 0, a, (E + Jitter(J)) / 2, b);
        break;
    }
  }
}

}  // namespace

TRegion CreateShredRegion(int horizontalExtent, int verticalExtent, int W, int H,
                          int horizontalKind, int verticalKind) {
  TAxisRects shreds;
  shreds.Reserve(2 * (W / 5 + H / 5 + 2));  // the most bands both passes can build
  AddShreds(shreds, TAxisRects::Horizontal, horizontalExtent, W, H, horizontalKind);
  AddShreds(shreds, TAxisRects::Vertical, verticalExtent, H, W, verticalKind);
  return shreds.Region();
}

void UnevenShredFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                          int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, 0, W, H, 1, 0));
}

void UnevenShredFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, 0, W, H, 2, 0));
}

void UnevenShredOutFromMiddleHoriz(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                   int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, 0, W, H, 3, 0));
}

void UnevenShredInToMiddleHoriz(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, 0, W, H, 4, 0));
}

void UnvenShredFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                          int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(0, Y, W, H, 0, 1));
}

void UnevenShredFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                        int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(0, Y, W, H, 0, 2));
}

void UnevenShredFromHorizon(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                            int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(0, Y, W, H, 0, 3));
}

void UnevenShredInToHorizon(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                            int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(0, Y, W, H, 0, 4));
}

void UnevenShredFromBottomAndRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                   int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, 1, 1));
}

void UnevenShredFromTopAndRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, 1, 2));
}

void UnevenShredFromBottomAndLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                  int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, 2, 1));
}

void UnevenShredFromTopAndLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                               int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, 2, 2));
}

void UnevenShredFromHorizAndRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                  int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, 1, 3));
}

void UnevenShredFromHorizAndLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                 int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, 2, 3));
}

void UnevenShredFromBottomAndVertMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                        int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, 3, 1));
}

void UnevenShredFromTopAndVertMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                     int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, 3, 2));
}

void UnevenShredFromCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                           int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, 3, 3));
}

void UnevenShredToCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateShredRegion(X, Y, W, H, 4, 4));
}

}  // namespace vemlo

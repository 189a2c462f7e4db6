#include "effects/Curved.h"

#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"
#include "raster/Region.h"

// Each style reveals the new picture through one rounded rectangle built from
// the frame's extents. The edge and corner styles place a rectangle far
// outside the picture behind their starting edge or corner, so that only its
// rounded front shows; the corner ellipses are limited to the rectangle's own
// size by CreateRoundRectRgn, which turns a corner circle too large for the
// rectangle into half an ellipse.

namespace vemlo {
namespace {

// (9 * v) div 5: the corner ellipse of a centred shape whose half-size is v,
// nine tenths of the shape's full size. The product is taken in 64 bits so
// that no picture is too wide for it.
int NineFifths(int v) {
  return int(9LL * v / 5);
}

}  // namespace

void CurvedRevealFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                          int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateRoundRectRgn(-2 * W, -5, 2 * X, H + 5, 2 * W, 2 * W));
}

void CurvedRevealFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                           int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateRoundRectRgn(W - 2 * X, -5, 3 * W, H + 5, 2 * W, 2 * W));
}

void CurvedRevealFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateRoundRectRgn(-5, -2 * H, W + 5, 2 * Y, 2 * H, 2 * H));
}

void CurvedRevealFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                            int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateRoundRectRgn(-5, H - 2 * Y, W + 5, 3 * H, 2 * H, 2 * H));
}

void CurvedRevealFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                             int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image, CreateRoundRectRgn(-2 * W, -2 * H, 2 * X, 2 * Y, 2 * W, 2 * H));
}

void CurvedRevealFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                              int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image,
                    CreateRoundRectRgn(W - 2 * X, -2 * H, 3 * W, 2 * Y, 2 * W, 2 * H));
}

void CurvedRevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image,
                    CreateRoundRectRgn(-2 * W, H - 2 * Y, 2 * X, 3 * H, 2 * W, 2 * H));
}

// The one corner style rounded by a circle: its corner ellipse is 2H by 2H.
void CurvedRevealFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                 int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(Display, Image,
                    CreateRoundRectRgn(W - 2 * X, H - 2 * Y, 3 * W, 3 * H, 2 * H, 2 * H));
}

// 2X by 2Y about (W div 2, H div 2): on an odd size the shape sits half a
// pixel left of (or above) the true centre.
void CircularRevealFromCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                              int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  DrawThroughRegion(
      Display, Image,
      CreateRoundRectRgn(W / 2 - X, H / 2 - Y, W / 2 + X, H / 2 + Y, NineFifths(X), NineFifths(Y)));
}

// The picture minus a shape shrinking from twice the picture's size into the
// centre. Once X reaches W (and Y reaches H) the shape has shrunk to nothing;
// on an odd width and height its edges have then crossed by one pixel, and it
// stays empty rather than coming back as the one-pixel rectangle that
// CreateRoundRectRgn makes of crossed edges.
void CircularRevealToCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                            int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int left = X - W / 2, top = Y - H / 2;
  const int right = 3 * W / 2 - X, bottom = 3 * H / 2 - Y;
  const TRegion shape =
      left < right && top < bottom
          ? CreateRoundRectRgn(left, top, right, bottom, NineFifths(W - X), NineFifths(H - Y))
          : TRegion();
  DrawThroughRegion(Display, Image, CreateRectRgn(0, 0, W, H) ^ shape);
}

}  // namespace vemlo

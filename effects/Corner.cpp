// Corner, centre and quarter effects. Every frame is one to four stretching
// copies from the new picture into the frame, made in the order written. X and
// Y grow with the run; a copy whose rectangle is empty or lies wholly outside
// the frame draws nothing, so the first frames of a small picture may show
// nothing new.
//
// Integer division truncates toward zero, also for the negative operands of
// the quarter slide: (X - W) / 2 with X - W = -5 is -2.

#include "effects/Corner.h"

#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"

namespace vemlo {
namespace {

// The X x Y rectangle centred in the W x H picture; odd leftovers go to the
// right and bottom.
TRect Centred(int W, int H, int X, int Y) {
  return Rect((W - X) / 2, (H - Y) / 2, (W + X) / 2, (H + Y) / 2);
}

// The new picture uncovered in place over rect.
void Reveal(TBitmap& Display, const TBitmap& Image, const TRect& rect) {
  CopyFromImage(Display, rect, Image, rect);
}

}  // namespace

// Corner expand: the whole picture squeezed into the X x Y corner.

void ExpandFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                           int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(W - X, H - Y, W, H), Image, Rect(0, 0, W, H));
}

void ExpandFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                        int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(W - X, 0, W, Y), Image, Rect(0, 0, W, H));
}

void ExpandFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(0, 0, X, Y), Image, Rect(0, 0, W, H));
}

void ExpandFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                          int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(0, H - Y, X, H), Image, Rect(0, 0, W, H));
}

// Corner slide: the picture at its own size, its inner corner at the X x Y
// corner's inner corner; the part still outside the frame is not drawn.

void SlideInFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                            int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(W - X, H - Y, 2 * W - X, 2 * H - Y), Image, Rect(0, 0, W, H));
}

void SlideInFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(W - X, Y - H, 2 * W - X, Y), Image, Rect(0, 0, W, H));
}

void SlideInFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                        int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(X - W, Y - H, X, Y), Image, Rect(0, 0, W, H));
}

void SlideInFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                           int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(X - W, H - Y, X, 2 * H - Y), Image, Rect(0, 0, W, H));
}

// Corner reveal: the X x Y corner uncovered in place.

void RevealFromTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  Reveal(Display, Image, Rect(0, 0, X, Y));
}

void RevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                          int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  Reveal(Display, Image, Rect(0, H - Y, X, H));
}

void RevealFromBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                           int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  Reveal(Display, Image, Rect(W - X, H - Y, W, H));
}

void RevealFromTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                        int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  Reveal(Display, Image, Rect(W - X, 0, W, Y));
}

// Appear and contract: the X x Y part at a corner (or the centre) stretched
// over (2W - X) x (2H - Y) from that corner, magnified at first and shrinking
// to its own size as X and Y reach W and H.

void AppearAndContractToTopLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(0, 0, 2 * W - X, 2 * H - Y), Image, Rect(0, 0, X, Y));
}

void AppearAndContractToBottomLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                   int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(0, Y - H, 2 * W - X, H), Image, Rect(0, H - Y, X, H));
}

void AppearAndContractToBottomRight(TBitmap& Display, const TBitmap& Image, const TRect& R,
                                    int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(X - W, Y - H, W, H), Image, Rect(W - X, H - Y, W, H));
}

void AppearAndContractToTopRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                                 int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(X - W, 0, W, 2 * H - Y), Image, Rect(W - X, 0, W, Y));
}

// The centred X x Y part over (3W - 2X) x (3H - 2Y), centred.
void AppearAndContractToMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                               int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(X - W, Y - H, 2 * W - X, 2 * H - Y), Image, Centred(W, H, X, Y));
}

// Centre.

void ExpandOutFromCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Centred(W, H, X, Y), Image, Rect(0, 0, W, H));
}

void RevealOutFromCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  Reveal(Display, Image, Centred(W, H, X, Y));
}

// Bands of Y / 2 rows at the top and bottom and X / 2 columns at the sides;
// below X = 2 and Y = 2 they are empty.
void RevealInToCentre(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                      int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  Reveal(Display, Image, Rect(0, 0, W, Y / 2));
  Reveal(Display, Image, Rect(0, H - Y / 2, W, H));
  Reveal(Display, Image, Rect(0, 0, X / 2, H));
  Reveal(Display, Image, Rect(W - X / 2, 0, W, H));
}

// Quarters. Each corner rectangle is one pixel larger than X / 2 by Y / 2, so
// the four corner pixels show from the first frame on.

void QuartersRevealInToMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                              int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  Reveal(Display, Image, Rect(0, 0, X / 2 + 1, Y / 2 + 1));
  Reveal(Display, Image, Rect(0, H - Y / 2 - 1, X / 2 + 1, H));
  Reveal(Display, Image, Rect(W - X / 2 - 1, H - Y / 2 - 1, W, H));
  Reveal(Display, Image, Rect(W - X / 2 - 1, 0, W, Y / 2 + 1));
}

// The quarters of the new picture split at column W / 2 + 1 and row H / 2 + 1,
// each squeezed into its corner; the right-hand corners are one column
// narrower and the lower ones one row shorter than the top-left one.
void QuartersExpandToMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                            int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect(0, 0, X / 2 + 1, Y / 2 + 1), Image, Rect(0, 0, W / 2 + 1, H / 2 + 1));
  CopyFromImage(Display, Rect(0, H - Y / 2, X / 2 + 1, H), Image, Rect(0, H / 2 + 1, W / 2 + 1, H));
  CopyFromImage(Display, Rect(W - X / 2, H - Y / 2, W, H), Image, Rect(W / 2 + 1, H / 2 + 1, W, H));
  CopyFromImage(Display, Rect(W - X / 2, 0, W, Y / 2 + 1), Image, Rect(W / 2 + 1, 0, W, H / 2 + 1));
}

// The quarters slide in at their own size like a pinwheel: top left from the
// left, top right from the top (starting at column W / 2 - 1), bottom right
// from the right (starting at row H / 2 - 1), bottom left from the bottom.
void QuartersSlideInToMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                             int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  CopyFromImage(Display, Rect((X - W) / 2, 0, X / 2 + 1, H / 2 + 1), Image,
                Rect(0, 0, W / 2 + 1, H / 2 + 1));
  CopyFromImage(Display, Rect(W / 2 - 1, (Y - H) / 2, W, Y / 2 + 1), Image,
                Rect(W / 2 - 1, 0, W, H / 2 + 1));
  CopyFromImage(Display, Rect(W - X / 2, H / 2 - 1, W + (W - X) / 2, H), Image,
                Rect(W / 2 + 1, H / 2 - 1, W, H));
  CopyFromImage(Display, Rect(0, H - Y / 2, W / 2 + 1, H + (H - Y) / 2), Image,
                Rect(0, H / 2 + 1, W / 2 + 1, H));
}

}  // namespace vemlo

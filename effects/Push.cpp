// Push and squeeze. Every frame is two copies, in this order:
// 1. the old picture, which the frame holds on entry, is moved within the
//    frame: shifted by X (or Y) so that its far part leaves the picture, or,
//    in the squeeze styles, the whole of it shrunk into the W - X columns (or
//    H - Y rows) that are left;
// 2. the new picture enters at its own size into the X columns (or Y rows)
//    freed at the opposite edge, as if the two pictures were joined.
// The first copy reads and writes the same canvas; the canvas reads the whole
// source as it was before it writes, so no scratch picture is needed here. It
// must come first: the second copy overwrites part of what it reads.

#include "effects/Push.h"

#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"

namespace vemlo {
namespace {

// Source of the frame as it stands stretched into Dest of the same frame.
void MoveWithinFrame(TBitmap& Display, const TRect& Dest, const TRect& Source) {
  Display.Canvas().StretchCopy(Dest, Display.Canvas(), Source);
}

}  // namespace

void PushRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  MoveWithinFrame(Display, Rect(X, 0, W, H), Rect(0, 0, W - X, H));
  CopyFromImage(Display, Rect(0, 0, X, H), Image, Rect(W - X, 0, W, H));
}

void PushLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  MoveWithinFrame(Display, Rect(0, 0, W - X, H), Rect(X, 0, W, H));
  CopyFromImage(Display, Rect(W - X, 0, W, H), Image, Rect(0, 0, X, H));
}

void PushAndSqueezeRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  MoveWithinFrame(Display, Rect(X, 0, W, H), Rect(0, 0, W, H));
  CopyFromImage(Display, Rect(0, 0, X, H), Image, Rect(W - X, 0, W, H));
}

void PushAndSqueezeLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                        int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  MoveWithinFrame(Display, Rect(0, 0, W - X, H), Rect(0, 0, W, H));
  CopyFromImage(Display, Rect(W - X, 0, W, H), Image, Rect(0, 0, X, H));
}

void PushDown(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  MoveWithinFrame(Display, Rect(0, Y, W, H), Rect(0, 0, W, H - Y));
  CopyFromImage(Display, Rect(0, 0, W, Y), Image, Rect(0, H - Y, W, H));
}

void PushUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  MoveWithinFrame(Display, Rect(0, 0, W, H - Y), Rect(0, Y, W, H));
  CopyFromImage(Display, Rect(0, H - Y, W, H), Image, Rect(0, 0, W, Y));
}

void PushAndSqeezeDown(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  MoveWithinFrame(Display, Rect(0, Y, W, H), Rect(0, 0, W, H));
  CopyFromImage(Display, Rect(0, 0, W, Y), Image, Rect(0, H - Y, W, H));
}

void PushAndSqeezeUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                     int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  MoveWithinFrame(Display, Rect(0, 0, W, H - Y), Rect(0, 0, W, H));
  CopyFromImage(Display, Rect(0, H - Y, W, H), Image, Rect(0, 0, W, Y));
}

}  // namespace vemlo

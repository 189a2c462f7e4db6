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
//
// Composed into a frame that does not hold the old picture (the ...Into
// procedures), the first copy reads the snapshot instead; the two copies
// then cover the frame between them.

#include "effects/Push.h"

#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"

namespace vemlo {
namespace {

// A frame's two copies: where the old picture goes and from where, where
// the new one goes and from where.
struct TPushCopies {
  TRect OldDest, OldSource, NewDest, NewSource;
};

void DrawPush(TBitmap& Display, const TBitmap& Image, const TPushCopies& c) {
  CopyFromImage(Display, c.OldDest, Display, c.OldSource);
  CopyFromImage(Display, c.NewDest, Image, c.NewSource);
}

bool DrawPushInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                  const TPushCopies& c) {
  if (Snapshot.Width() != Frame.Width() || Snapshot.Height() != Frame.Height() ||
      Image.Width() != Frame.Width() || Image.Height() != Frame.Height())
    return false;
  CopyFromImage(Frame, c.OldDest, Snapshot, c.OldSource);
  CopyFromImage(Frame, c.NewDest, Image, c.NewSource);
  return true;
}

TPushCopies PushRightCopies(const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  return {Rect(X, 0, W, H), Rect(0, 0, W - X, H), Rect(0, 0, X, H), Rect(W - X, 0, W, H)};
}

TPushCopies PushLeftCopies(const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  return {Rect(0, 0, W - X, H), Rect(X, 0, W, H), Rect(W - X, 0, W, H), Rect(0, 0, X, H)};
}

TPushCopies PushAndSqueezeRightCopies(const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  return {Rect(X, 0, W, H), Rect(0, 0, W, H), Rect(0, 0, X, H), Rect(W - X, 0, W, H)};
}

TPushCopies PushAndSqueezeLeftCopies(const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  return {Rect(0, 0, W - X, H), Rect(0, 0, W, H), Rect(W - X, 0, W, H), Rect(0, 0, X, H)};
}

TPushCopies PushDownCopies(const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  return {Rect(0, Y, W, H), Rect(0, 0, W, H - Y), Rect(0, 0, W, Y), Rect(0, H - Y, W, H)};
}

TPushCopies PushUpCopies(const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  return {Rect(0, 0, W, H - Y), Rect(0, Y, W, H), Rect(0, H - Y, W, H), Rect(0, 0, W, Y)};
}

TPushCopies PushAndSqeezeDownCopies(const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  return {Rect(0, Y, W, H), Rect(0, 0, W, H), Rect(0, 0, W, Y), Rect(0, H - Y, W, H)};
}

TPushCopies PushAndSqeezeUpCopies(const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  return {Rect(0, 0, W, H - Y), Rect(0, 0, W, H), Rect(0, H - Y, W, H), Rect(0, 0, W, Y)};
}

}  // namespace

void PushRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  DrawPush(Display, Image, PushRightCopies(R, Step, Progress));
}

bool PushRightInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image, const TRect& R,
                   int Step, int Progress) {
  return DrawPushInto(Frame, Snapshot, Image, PushRightCopies(R, Step, Progress));
}

void PushLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  DrawPush(Display, Image, PushLeftCopies(R, Step, Progress));
}

bool PushLeftInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image, const TRect& R,
                  int Step, int Progress) {
  return DrawPushInto(Frame, Snapshot, Image, PushLeftCopies(R, Step, Progress));
}

void PushAndSqueezeRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  DrawPush(Display, Image, PushAndSqueezeRightCopies(R, Step, Progress));
}

bool PushAndSqueezeRightInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                             const TRect& R, int Step, int Progress) {
  return DrawPushInto(Frame, Snapshot, Image, PushAndSqueezeRightCopies(R, Step, Progress));
}

void PushAndSqueezeLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                        int Progress) {
  DrawPush(Display, Image, PushAndSqueezeLeftCopies(R, Step, Progress));
}

bool PushAndSqueezeLeftInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                            const TRect& R, int Step, int Progress) {
  return DrawPushInto(Frame, Snapshot, Image, PushAndSqueezeLeftCopies(R, Step, Progress));
}

void PushDown(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  DrawPush(Display, Image, PushDownCopies(R, Step, Progress));
}

bool PushDownInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image, const TRect& R,
                  int Step, int Progress) {
  return DrawPushInto(Frame, Snapshot, Image, PushDownCopies(R, Step, Progress));
}

void PushUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  DrawPush(Display, Image, PushUpCopies(R, Step, Progress));
}

bool PushUpInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image, const TRect& R,
                int Step, int Progress) {
  return DrawPushInto(Frame, Snapshot, Image, PushUpCopies(R, Step, Progress));
}

void PushAndSqeezeDown(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  DrawPush(Display, Image, PushAndSqeezeDownCopies(R, Step, Progress));
}

bool PushAndSqeezeDownInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                           const TRect& R, int Step, int Progress) {
  return DrawPushInto(Frame, Snapshot, Image, PushAndSqeezeDownCopies(R, Step, Progress));
}

void PushAndSqeezeUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                     int Progress) {
  DrawPush(Display, Image, PushAndSqeezeUpCopies(R, Step, Progress));
}

bool PushAndSqeezeUpInto(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                         const TRect& R, int Step, int Progress) {
  return DrawPushInto(Frame, Snapshot, Image, PushAndSqeezeUpCopies(R, Step, Progress));
}

}  // namespace vemlo

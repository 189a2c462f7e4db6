/*
 * Measures a rectangle and scales its sides by progress; the record form forwards to the reference
 * form.
 */
#include "effects/ProgressExtents.h"

#include "raster/MulDiv.h"

namespace vemlo {

void ComputeProgressExtents(const TRect& R, int Step, int Progress, int& W, int& H, int& X, int& Y,
                            int& S) {
  W = R.Right - R.Left;
  H = R.Bottom - R.Top;
  if (W >= H) {
    X = MulDiv(W, Progress, 100);
    // With W = 300, H = 200 and Progress = 25, X is 75 and Y is 75 * 200 / 300 = 50.
    Y = MulDiv(X, H, W);
    S = MulDiv(W, Step, 90);
  } else {
    Y = MulDiv(H, Progress, 100);
    X = MulDiv(Y, W, H);
    S = MulDiv(H, Step, 90);
  }
}

TProgressExtents ProgressExtents(const TRect& R, int Step, int Progress) {
  TProgressExtents e;
  ComputeProgressExtents(R, Step, Progress, e.W, e.H, e.X, e.Y, e.S);
  return e;
}

}  // namespace vemlo

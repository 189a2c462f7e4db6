#pragma once

#include "raster/Rect.h"

namespace vemlo {

// The frame values every effect works from. W and H are R's width and
// height; X and Y how far the run has come along the width and the height,
// in pixels; S is the longer side times Step divided by 90, rounded. The
// longer side leads: its extent is the rounded percentage of that side and
// the shorter side's extent follows from it, so X / W and Y / H agree up to
// rounding. A square takes the width's branch.
void ComputeProgressExtents(const TRect& R, int Step, int Progress, int& W, int& H, int& X, int& Y,
                            int& S);

// The same five values as one record, for
//   const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
struct TProgressExtents {
  int W, H, X, Y, S;
};
TProgressExtents ProgressExtents(const TRect& R, int Step, int Progress);

}  // namespace vemlo

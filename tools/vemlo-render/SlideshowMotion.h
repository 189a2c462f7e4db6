#pragma once

#include <cstdint>

namespace vemlo {

// How a picture drifts while it shows: it grows from 1.00 to 1.06 times its
// size about a point that moves from the frame's centre towards one of the
// eight directions (across, up and down, diagonal), as far as keeps the
// frame covered by the grown picture: 2.8 % of the frame at the end.
struct TMotion {
  double Zoom = 1;
  double CenterX = 0, CenterY = 0;  // the picture's point at the frame's centre
};

// The motion of picture (counted from 0) at u, 0 to 1 of the time it shows,
// in a frame of width x height; the direction comes from the seed and the
// picture's number.
TMotion MotionAt(uint32_t seed, int picture, double u, int width, int height);

}  // namespace vemlo

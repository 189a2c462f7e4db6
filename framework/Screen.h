#pragma once

#include "raster/Rect.h"

namespace vemlo {

// The first screen's bounds, as a maximised borderless form covers them.
// Raises std::runtime_error when the display cannot tell.
TRect ScreenRect();

}  // namespace vemlo

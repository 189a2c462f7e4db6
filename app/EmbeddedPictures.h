#pragma once

#include <span>

#include "framework/Resources.h"

namespace vemlo {

// The sixteen pictures the program carries: resources of type "JPEG" named
// "SRC1" to "SRC16", each a baseline JPEG file of 774 x 600 pixels. The table
// is generated at build time by tools/make-pictures.
std::span<const TResourceEntry> EmbeddedPictures();

}  // namespace vemlo

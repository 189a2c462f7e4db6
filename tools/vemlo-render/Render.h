#pragma once

#include <ostream>

#include "raster/Bitmap.h"
#include "tools/vemlo-render/RenderOptions.h"

namespace vemlo {

// What a view sized to the new picture shows of the old one before a run:
// the old picture unscaled at (0, 0) over black, width x height.
TBitmap MakeSnapshot(const TBitmap& oldPicture, int width, int height);

// Carries out the options: the style list to out, or frames to files.
// Raises EUsageError for a bad output name and the codecs' errors for
// pictures that cannot be read or written.
void Render(const TRenderOptions& options, std::ostream& out);

}  // namespace vemlo

#pragma once

#include <ostream>

#include "tools/vemlo-render/AnimatedGallery.h"
#include "tools/vemlo-render/RenderOptions.h"

namespace vemlo {

// The run the options name as one animated picture in options.Out.
void RenderAnimation(const TRenderOptions& options);

// The animated gallery into the folder options.Gallery, with progress told
// to progress (which may be empty) and a last line on out.
void RenderAnimatedGallery(const TRenderOptions& options, std::ostream& out,
                           const TProgressCallback& progress);

// "vemlo-render: 37 of 150 animations" over and over on one line of
// standard error while it is a terminal; nothing otherwise.
TProgressCallback TerminalProgress();

}  // namespace vemlo

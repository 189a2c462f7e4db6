#pragma once

#include "tools/vemlo-render/RenderOptions.h"

namespace vemlo {

// Removes the temporary files that earlier runs writing the same outputs
// left when they were killed (SIGKILL, a crash, a power cut) before they
// could remove them: those of the video, picture or animation of --out, of
// each frame of --frames, and of the gallery's picture or its animations and
// page. A temporary whose writer still runs is kept. Returns how many it
// removed.
int RemoveStaleTemporaries(const TRenderOptions& options);

}  // namespace vemlo

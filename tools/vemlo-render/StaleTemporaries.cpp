/*
 * Derives from the mode and its options the paths of the outputs, and adds up the stale
 * temporaries removed for each of them. Listing has no output, so it removes nothing.
 */
#include "tools/vemlo-render/StaleTemporaries.h"

#include "effects/EffectTable.h"
#include "framework/Files.h"
#include "tools/vemlo-render/FramesFolder.h"
#include "tools/vemlo-render/GalleryPage.h"
#include "view/RunProgress.h"

namespace vemlo {

int RemoveStaleTemporaries(const TRenderOptions& options) {
  using TMode = TRenderOptions::TMode;
  int removed = 0;
  switch (options.Mode) {
    case TMode::List:
      break;
    case TMode::Frame:
    case TMode::Animation:
    case TMode::Slideshow:
      removed += RemoveStaleTemporaryFiles(options.Out);
      break;
    case TMode::Frames: {
      int progress = options.Reverse ? 100 : 0;
      // Steps the progress as a run does, without drawing, just to learn how many frame names
      // there are. The progress moves before the name is used, so index 0 stands for the first
      // step, not for the starting 0 or 100.
      for (int index = 0; !RunEnded(progress, options.Reverse); ++index) {
        progress = NextProgress(progress, options.Step, options.Reverse);
        removed += RemoveStaleTemporaryFiles(options.Frames / FrameFileName(index));
      }
      break;
    }
    case TMode::Gallery:
      removed += RemoveStaleTemporaryFiles(options.Gallery);
      break;
    case TMode::AnimatedGallery:
      for (int style = 1; style <= EffectCount; ++style)
        removed += RemoveStaleTemporaryFiles(options.Gallery / StyleFileName(style));
      removed += RemoveStaleTemporaryFiles(options.Gallery / "index.html");
      break;
  }
  return removed;
}

}  // namespace vemlo

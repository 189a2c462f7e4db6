#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "raster/Bitmap.h"
#include "tools/vemlo-render/AnimatedRun.h"

namespace vemlo {

// Told how many of how many animations are written; called from the
// threads that write them, one call at a time.
using TProgressCallback = std::function<void(int done, int total)>;

struct TAnimatedGallery {
  int Width = 160, Height = 120;  // every animation's size
  int Step = 4;
  uint32_t Seed = 0;
  TAnimationSettings Animation;  // a WebP kind
  std::string Pictures;          // where the pictures came from, for the page
};

// Writes one animated WebP per style from 1 to 150 into folder (made if
// missing; see StyleFileName), then folder/index.html (GalleryPageHtml),
// each file atomically. Both pictures are scaled by the factors that bring
// the new one to the gallery's size; each run starts from the seed, so every
// animation is the one a single run of its style at that size gives. Two
// threads compose and encode. Raises the first error met (an ECodecError,
// such as EFileError naming the file or folder) once both threads stopped.
void WriteAnimatedGallery(const TBitmap& oldPicture, const TBitmap& newPicture,
                          const TAnimatedGallery& gallery, const std::filesystem::path& folder,
                          const TProgressCallback& progress);

}  // namespace vemlo

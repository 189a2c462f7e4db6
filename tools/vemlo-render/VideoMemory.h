#pragma once

#include <cstdint>
#include <string>

#include "media/VideoContainer.h"
#include "media/VideoEncoder.h"

namespace vemlo {

// The most memory a slideshow video may take: a size past it is refused
// before anything is made. 3840x2160 fits with every codec and quality.
inline constexpr uint64_t VideoMemoryLimit = uint64_t{6} << 30;

// About how much memory, in bytes, a slideshow render of video takes at its
// peak with the container's codec: the frames being composed and queued,
// and the encoder's own (x264 and libvpx keep many frames in flight, more
// the more processors they use). On the high side, never below.
uint64_t VideoMemoryEstimate(const TVideoSettings& video, const TVideoContainer& container);

// Raises EUsageError when VideoMemoryEstimate passes VideoMemoryLimit:
// "--size 8192x8192 would take about 28.9 GB of memory with H.264 at
// --quality balanced (the limit is 6 GiB)".
void CheckVideoMemory(const TVideoSettings& video, const TVideoContainer& container);

}  // namespace vemlo

#include "tools/vemlo-render/VideoMemory.h"

#include <cstdio>
#include <cstring>

#include "cli/CommandLine.h"

namespace vemlo {
namespace {

// The peak resident memory of short renders (90 frames, 30 fps, style 1)
// on a machine with 15 processors, in MB, with /usr/bin/time -v's "Maximum
// resident set size":
//
//                H.264                      VP9
//   size         fast  balanced  best       fast  balanced  best
//   640x480       153     197     212        143     226     227
//   1280x720      391     503     537        250     320     321
//   1920x1080     770    1014    1094        433     503     503
//   2560x1440    1217    1585    1716        715     760     760
//   3840x2160    2522    3477    3778       1426    1469    1470
//   5120x2880    4426    5762    6353       2506    2505    2506
//
// 270 frames took 2 to 6 % more than 90. The encoders run about one thread
// per processor: with 1 processor, 1920x1080 with H.264 takes 288 MB fast
// and 495 MB balanced. Each estimate is a line above every point of its
// column: the steepest slope between two sizes, lifted to pass the highest
// point, and 10 % more for longer videos.
struct TCost {
  double BytesPerPixel, FixedBytes;
};

TCost CostOf(const TVideoContainer& container, TVideoQuality quality) {
  const bool vp9 = std::strcmp(container.Encoder, "libvpx-vp9") == 0;
  switch (quality) {
    case TVideoQuality::Fast:
      return vp9 ? TCost{195, 100e6} : TCost{430, 40e6};
    case TVideoQuality::Best:
      return vp9 ? TCost{180, 200e6} : TCost{585, 55e6};
    default:
      return vp9 ? TCost{180, 200e6} : TCost{550, 50e6};
  }
}

const char* QualityWord(TVideoQuality quality) {
  switch (quality) {
    case TVideoQuality::Fast:
      return "fast";
    case TVideoQuality::Best:
      return "best";
    default:
      return "balanced";
  }
}

}  // namespace

uint64_t VideoMemoryEstimate(const TVideoSettings& video, const TVideoContainer& container) {
  const TCost cost = CostOf(container, video.Quality);
  const double pixels = double(video.Width) * double(video.Height);
  return uint64_t(cost.FixedBytes + cost.BytesPerPixel * pixels);
}

void CheckVideoMemory(const TVideoSettings& video, const TVideoContainer& container) {
  const uint64_t bytes = VideoMemoryEstimate(video, container);
  if (bytes <= VideoMemoryLimit) return;
  char text[200];
  std::snprintf(text, sizeof text,
                "--size %dx%d would take about %.1f GB of memory with %s at --quality %s (the "
                "limit is %llu GiB)",
                video.Width, video.Height, double(bytes) / 1e9, container.CodecName,
                QualityWord(video.Quality), (unsigned long long)(VideoMemoryLimit >> 30));
  throw EUsageError(text);
}

}  // namespace vemlo

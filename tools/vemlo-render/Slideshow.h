#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "tools/vemlo-render/SlideshowSettings.h"

namespace vemlo {

// What making a video took.
struct TSlideshowReport {
  int64_t Frames = 0;
  int Pictures = 0;
  double Seconds = 0;         // wall clock, start to end
  double ComposeSeconds = 0;  // the composing thread's work
  double EncodeSeconds = 0;   // the encoding thread's work
  std::string Audio;          // the sound track: "aac copied", "pcm_s16le encoded as aac"
};

// Writes the slideshow video of settings to out: the sound track's file,
// if any, is opened first (an error names it as "--audio FILE: reason"); the frames are composed on
// a thread of their own, at most four ahead of the encoder, which works on
// the caller's thread. Notes (pictures left out) go to messages as
// "vemlo-render: skipped PATH: reason" lines, with a live progress bar when
// live. Stops at the next frame once SIGINT or SIGTERM came (EInterrupted);
// then, as on any error, no file is left and an existing out is untouched.
TSlideshowReport MakeSlideshowVideo(const TSlideshowSettings& settings,
                                    const std::filesystem::path& out, uint32_t seed,
                                    std::ostream& messages, bool live);

// "vemlo-render: wrote show.mp4: 330 frames, 1920x1080 at 30 fps, 11.0 s in 4.2 s",
// and "; audio aac copied" with a sound track.
std::string SlideshowSummary(const std::filesystem::path& out, const TVideoSettings& video,
                             const TSlideshowReport& report);

}  // namespace vemlo

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "media/AudioSource.h"
#include "raster/Bitmap.h"

namespace vemlo {

// How fast the encoder works against how small the file gets.
enum class TVideoQuality { Fast, Balanced, Best };

struct TVideoSettings {
  int Width = 1920, Height = 1080;  // even: the frames are stored as yuv420p
  int Fps = 30;
  int Crf = -1;  // constant quality; -1: the container's default (VideoContainer.h)
  TVideoQuality Quality = TVideoQuality::Balanced;
};

// Writes a video of TBitmap frames through FFmpeg's libraries: H.264 in .mp4
// (with its index first, for playing while it loads) and .mkv, VP9 in .webm,
// yuv420p with BT.709 colours. The frames go to a temporary file in the
// output's folder, which takes the output's place only when Finish has
// written the whole video; an encoder that goes without Finish (an error, an
// interruption) removes it and leaves the output as it was. Raises
// EMediaError: an extension not in the table, a codec the system's FFmpeg
// lacks, an odd or empty size, a file that cannot be written.
//
// With an audio source the video gets its sound track (AudioTrack.h),
// written along with the frames and cut where the last frame ends.
class TVideoEncoder {
 public:
  TVideoEncoder(const std::filesystem::path& out, const TVideoSettings& settings,
                std::unique_ptr<TAudioSource> audio = nullptr);
  TVideoEncoder(const TVideoEncoder&) = delete;
  TVideoEncoder& operator=(const TVideoEncoder&) = delete;
  ~TVideoEncoder();

  // Appends one frame of the settings' size.
  void Write(const TBitmap& frame);

  // Writes what the encoder still holds and the container's end, then puts
  // the file in place.
  void Finish();

  int64_t FramesWritten() const;

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};

// The H.264 preset or VP9 speed a quality stands for ("medium", "4").
std::string QualityName(TVideoQuality quality);

}  // namespace vemlo

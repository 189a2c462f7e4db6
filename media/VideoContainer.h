#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vemlo {

// The containers a video can be written in, chosen by the file's extension,
// and the encoder each gets.
struct TVideoContainer {
  const char* Extension;     // ".mp4"
  const char* Muxer;         // FFmpeg's name of the container: "mp4"
  const char* CodecName;     // "H.264"
  const char* Encoder;       // FFmpeg's name of the encoder: "libx264"
  int DefaultCrf;            // constant quality when none is given
  int MaxCrf;                // the encoder's worst quality
  const char* AudioEncoder;  // for a sound track that cannot be copied: "aac"
};

// The container of the path's extension (.mp4, .mkv, .webm; without regard
// to case), or none.
std::optional<TVideoContainer> VideoContainerOf(const std::filesystem::path& path);

// "this system's FFmpeg has no H.264 encoder (libx264) for .mp4"
std::string MissingEncoderText(const TVideoContainer& container);

// "the output must be a .mp4, .mkv or .webm file, not 'NAME'"
std::string UnknownContainerText(const std::filesystem::path& path);

}  // namespace vemlo

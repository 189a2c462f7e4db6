/*
 * Looks up the output's extension in one fixed table, whose row then supplies the muxer, the
 * encoders and their quality values, and words the errors for a format or encoder that cannot be
 * had.
 */
#include "media/VideoContainer.h"

#include "raster/AsciiCase.h"

namespace vemlo {
namespace {

const TVideoContainer Containers[] = {
    {".mp4", "mp4", "H.264", "libx264", 20, 51, "aac"},
    {".mkv", "matroska", "H.264", "libx264", 20, 51, "aac"},
    {".webm", "webm", "VP9", "libvpx-vp9", 32, 63, "libopus"},
};

}  // namespace

std::optional<TVideoContainer> VideoContainerOf(const std::filesystem::path& path) {
  const std::string ext = AsciiLowered(path.extension().string());
  for (const TVideoContainer& c : Containers)
    if (ext == c.Extension) return c;
  // ".MKV" is lowered and matches the second row; a path without an extension gives an empty
  // string, which matches none.
  return std::nullopt;
}

std::string MissingEncoderText(const TVideoContainer& container) {
  return std::string("this system's FFmpeg has no ") + container.CodecName + " encoder (" +
         container.Encoder + ") for " + container.Extension;
}

std::string UnknownContainerText(const std::filesystem::path& path) {
  return "the output must be a .mp4, .mkv or .webm file, not '" + path.string() + "'";
}

}  // namespace vemlo

#pragma once

#include <deque>
#include <filesystem>
#include <string>

#include "media/AvHandles.h"
#include "media/VideoContainer.h"

namespace vemlo {

// A video's sound track: the first audio stream of a file, opened and probed
// at once, its first packets decoded to know that it is a sound, and how it
// goes into the container: copied as it is when the container's muxer
// writes its codec, or else decoded and encoded again with the container's
// audio encoder (VideoContainer.h). Raises EMediaError with the reason
// alone, such as "no such file", "not a media file", "no audio stream",
// "its mp3 sound does not decode: ..." or an encoder the system's FFmpeg
// lacks; the caller names the file.
class TAudioSource {
 public:
  TAudioSource(const std::filesystem::path& path, const TVideoContainer& container);
  TAudioSource(const TAudioSource&) = delete;
  TAudioSource& operator=(const TAudioSource&) = delete;

  bool Copies() const { return FEncoder == nullptr; }
  // FFmpeg's names of the file's codec and of the video's: "pcm_s16le", "aac".
  std::string Codec() const;
  std::string OutputCodec() const;

  const AVStream& Stream() const { return *FStream; }
  // The decoder of the stream (null when a copied stream has none) and the
  // encoder of the container (null when the stream is copied).
  const AVCodec* Decoder() const { return FDecoder; }
  const AVCodec* Encoder() const { return FEncoder; }

  // The next packet of the stream, in the stream's time base; false at the
  // end of the file. Raises EMediaError when the file cannot be read.
  bool Read(AVPacket& packet);

 private:
  std::filesystem::path FPath;
  TInputFormatPtr FFormat;
  AVStream* FStream = nullptr;
  const AVCodec* FDecoder = nullptr;
  const AVCodec* FEncoder = nullptr;
  std::deque<TPacketPtr> FProbed;  // read to probe the sound, read first
};

}  // namespace vemlo

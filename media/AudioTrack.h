#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/AudioSource.h"
#include "media/AvHandles.h"

namespace vemlo {

// The sound track of a video being written: a stream of its own in the
// video's container, fed in step with the frames so that the muxer can
// interleave the two, and cut at the video's end.
class TAudioTrack {
 public:
  TAudioTrack(const TAudioTrack&) = delete;
  TAudioTrack& operator=(const TAudioTrack&) = delete;
  virtual ~TAudioTrack() = default;

  // Writes the sound up to time (in timeBase), the frames written so far.
  virtual void WriteUntil(int64_t time, AVRational timeBase) = 0;
  // Writes the rest of the sound up to time, the video's end, and drops
  // what comes after it; a sound that ends before it just ends.
  virtual void Finish(int64_t time, AVRational timeBase) = 0;

 protected:
  // Adds the stream to format, whose header is still to be written; out
  // names the video in errors.
  TAudioTrack(AVFormatContext& format, const std::string& out);
  AVStream& Stream() const { return *FStream; }
  bool GlobalHeader() const { return FFormat.oformat->flags & AVFMT_GLOBALHEADER; }
  // Writes packet, whose times are in timeBase, interleaved with the video's.
  void Write(AVPacket& packet, AVRational timeBase);

 private:
  AVFormatContext& FFormat;
  std::string FOut;
  AVStream* FStream;
};

// The track of source in format: copied packets or encoded anew, as the
// source decided.
std::unique_ptr<TAudioTrack> MakeAudioTrack(std::unique_ptr<TAudioSource> source,
                                            AVFormatContext& format, const std::string& out);

// Each way of MakeAudioTrack.
std::unique_ptr<TAudioTrack> MakeAudioCopy(std::unique_ptr<TAudioSource> source,
                                           AVFormatContext& format, const std::string& out);
std::unique_ptr<TAudioTrack> MakeAudioEncoding(std::unique_ptr<TAudioSource> source,
                                               AVFormatContext& format, const std::string& out);

}  // namespace vemlo

// A sound track copied packet by packet from its file.

#include "media/AudioTrack.h"
#include "media/MediaError.h"

namespace vemlo {
namespace {

class TAudioCopy final : public TAudioTrack {
 public:
  TAudioCopy(std::unique_ptr<TAudioSource> source, AVFormatContext& format, const std::string& out)
      : TAudioTrack(format, out), FSource(std::move(source)), FPacket(av_packet_alloc()) {
    if (!FPacket) throw std::bad_alloc();
    const AVStream& in = FSource->Stream();
    AvCheck(avcodec_parameters_copy(Stream().codecpar, in.codecpar), "cannot copy the sound");
    Stream().codecpar->codec_tag = 0;  // the file's container's, not the video's
    Stream().time_base = in.time_base;
    // A file whose sound starts late (as streams recorded live do) starts
    // at the video's start; a start before 0 (an encoder's priming) stays.
    if (in.start_time != AV_NOPTS_VALUE && in.start_time > 0) FOffset = in.start_time;
  }

  void WriteUntil(int64_t time, AVRational timeBase) override { Copy(time, timeBase); }
  void Finish(int64_t time, AVRational timeBase) override {
    Copy(time, timeBase);
    FEnded = true;
  }

 private:
  // Writes the packets that start before time; the first that does not is
  // kept for the next call.
  void Copy(int64_t time, AVRational timeBase) {
    const AVRational in = FSource->Stream().time_base;
    while (!FEnded) {
      if (!FHeld) {
        if (!FSource->Read(*FPacket)) {
          FEnded = true;
          return;
        }
        AVPacket& p = *FPacket;
        if (p.pts == AV_NOPTS_VALUE) p.pts = p.dts != AV_NOPTS_VALUE ? p.dts : FNext;
        if (p.dts == AV_NOPTS_VALUE) p.dts = p.pts;
        p.pts -= FOffset;
        p.dts -= FOffset;
        FNext = p.pts + FOffset + p.duration;
        FHeld = true;
      }
      if (av_compare_ts(FPacket->pts, in, time, timeBase) >= 0) return;
      Write(*FPacket, in);
      FHeld = false;
    }
  }

  std::unique_ptr<TAudioSource> FSource;
  TPacketPtr FPacket;
  int64_t FOffset = 0;
  int64_t FNext = 0;  // where a packet without times starts: after the last
  bool FHeld = false, FEnded = false;
};

}  // namespace

std::unique_ptr<TAudioTrack> MakeAudioCopy(std::unique_ptr<TAudioSource> source,
                                           AVFormatContext& format, const std::string& out) {
  return std::make_unique<TAudioCopy>(std::move(source), format, out);
}

}  // namespace vemlo

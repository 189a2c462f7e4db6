/*
 * Answers two questions about a sound before a video is made from it: whether a muxer takes its
 * parameters, tried by writing a header into memory, and whether its first packets decode. Probing
 * moves the demuxer forward, so the packets read are kept in the result and must be used before
 * reading on from the same file. The counts of decoded and refused packets are then judged
 * together and become an error text or an empty string.
 */
#include "media/AudioProbe.h"

#include "media/MediaError.h"

namespace vemlo {
namespace {

// Enough to know a sound, and few enough to keep.
constexpr int ProbePackets = 64;
constexpr double ProbeSeconds = 1;

// An output into memory, for a header that is only tried.
struct TTrialOutputDeleter {
  // Closing the memory output hands over its buffer, which must be freed here;
  // avformat_free_context does not free pb itself.
  void operator()(AVFormatContext* context) const {
    if (context->pb) {
      uint8_t* bytes = nullptr;
      avio_close_dyn_buf(context->pb, &bytes);
      av_free(bytes);
      context->pb = nullptr;
    }
    avformat_free_context(context);
  }
};
using TTrialOutputPtr = std::unique_ptr<AVFormatContext, TTrialOutputDeleter>;

}  // namespace

bool MuxerTakes(const AVOutputFormat& muxer, const AVCodecParameters& parameters,
                AVRational timeBase) {
  // A negative answer, where the muxer cannot tell, counts as no, just like 0.
  if (avformat_query_codec(&muxer, parameters.codec_id, FF_COMPLIANCE_NORMAL) != 1) return false;
  AVFormatContext* raw = nullptr;
  AvCheck(avformat_alloc_output_context2(&raw, &muxer, nullptr, nullptr),
          "cannot try the sound's container");
  TTrialOutputPtr trial(raw);
  if (!(muxer.flags & AVFMT_NOFILE))
    AvCheck(avio_open_dyn_buf(&trial->pb), "cannot try the sound's container");
  AVStream* stream = avformat_new_stream(trial.get(), nullptr);
  if (!stream) throw std::bad_alloc();
  AvCheck(avcodec_parameters_copy(stream->codecpar, &parameters), "cannot copy the sound");
  stream->codecpar->codec_tag = 0;  // the file's container's, not the video's
  stream->time_base = timeBase;
  // A refused header is an answer, not an error, so nothing is raised here.
  return avformat_write_header(trial.get(), nullptr) >= 0;
}

TSoundProbe ProbeSound(AVFormatContext& format, const AVStream& stream, const AVCodec& decoder) {
  TSoundProbe probe;
  TCodecContextPtr codec(avcodec_alloc_context3(&decoder));
  TFramePtr frame(av_frame_alloc());
  if (!codec || !frame) throw std::bad_alloc();
  AvCheck(avcodec_parameters_to_context(codec.get(), stream.codecpar), "cannot decode the sound");
  codec->pkt_timebase = stream.time_base;
  // With Failed at 1 and no packet read, SoundProbeFault reports this error rather than an empty
  // sound.
  if (const int error = avcodec_open2(codec.get(), &decoder, nullptr); error < 0) {
    probe.Failed = 1;
    probe.LastError = error;
    return probe;
  }

  double seconds = 0;
  // Takes what the decoder has; false when it refused it.
  const auto receive = [&](bool& gotSound) {
    for (;;) {
      const int got = avcodec_receive_frame(codec.get(), frame.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) {
        probe.LastError = got;
        return false;
      }
      if (frame->nb_samples > 0 && frame->sample_rate > 0) {
        gotSound = true;
        // At 44100 Hz a frame of 1152 samples adds about 0.026 s, so 39 of them end the probe.
        seconds += double(frame->nb_samples) / frame->sample_rate;
      }
      av_frame_unref(frame.get());
    }
  };
  const auto count = [&](int sent, bool gotSound) {
    if (sent < 0) {
      probe.LastError = sent;
      ++probe.Failed;
    } else if (gotSound) {
      ++probe.Decoded;
    }
  };

  while (seconds < ProbeSeconds && int(probe.Packets.size()) < ProbePackets) {
    TPacketPtr packet(av_packet_alloc());
    if (!packet) throw std::bad_alloc();
    const int read = av_read_frame(&format, packet.get());
    if (read == AVERROR_EOF) break;
    AvCheck(read, "cannot read it");
    if (packet->stream_index != stream.index) continue;
    int sent = avcodec_send_packet(codec.get(), packet.get());
    bool gotSound = false;
    // Emptying the decoder after each packet keeps it ready to accept the next one.
    if (sent >= 0 && !receive(gotSound)) sent = probe.LastError;
    count(sent, gotSound);
    // Refused packets are kept too, so the stream's packets stay complete and in order.
    probe.Packets.push_back(std::move(packet));
  }
  // What the decoder still holds counts for the last packets.
  bool gotSound = false;
  if (avcodec_send_packet(codec.get(), nullptr) >= 0) receive(gotSound);
  if (gotSound) ++probe.Decoded;
  return probe;
}

std::string SoundProbeFault(const TSoundProbe& probe, const std::string& codec) {
  const std::string its = "its " + codec + " sound ";
  // Three decoded and three refused pass; three decoded and four refused do not.
  if (probe.Decoded > 0 && probe.Failed <= probe.Decoded) return "";
  if (probe.Failed > 0) return its + "does not decode: " + AvErrorText(probe.LastError);
  if (probe.Packets.empty()) return its + "is empty";
  return its + "decodes to no sound";
}

}  // namespace vemlo

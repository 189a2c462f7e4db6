#include "media/AudioSource.h"

#include <cerrno>

#include "media/AudioProbe.h"
#include "media/MediaError.h"

namespace vemlo {
namespace {

// Sounds are recorded at up to 768 kHz. A rate beyond that is a damaged
// header, and resampling from it builds filters of hundreds of megabytes.
constexpr int MaxSampleRate = 768000;

std::string OpenErrorText(int error) {
  if (error == AVERROR(ENOENT)) return "no such file";
  if (error == AVERROR_INVALIDDATA) return "not a media file";
  return "cannot read it: " + AvErrorText(error);
}

}  // namespace

TAudioSource::TAudioSource(const std::filesystem::path& path, const TVideoContainer& container)
    : FPath(path) {
  SetUpAvLibraries();
  // "file:" so that a name with a colon is never taken for another protocol.
  const std::string url = "file:" + path.string();
  AVFormatContext* format = nullptr;
  if (const int error = avformat_open_input(&format, url.c_str(), nullptr, nullptr); error < 0)
    throw EMediaError(OpenErrorText(error));
  FFormat.reset(format);
  if (avformat_find_stream_info(format, nullptr) < 0) throw EMediaError("not a media file");
  for (unsigned i = 0; i < format->nb_streams && !FStream; ++i)
    if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
      FStream = format->streams[i];
  if (!FStream) throw EMediaError("no audio stream");
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (format->streams[i] != FStream) format->streams[i]->discard = AVDISCARD_ALL;

  const AVOutputFormat* muxer = av_guess_format(container.Muxer, nullptr, nullptr);
  if (!muxer)
    throw EMediaError(std::string("this system's FFmpeg cannot write ") + container.Muxer);
  const AVCodecParameters& parameters = *FStream->codecpar;
  if (parameters.sample_rate > MaxSampleRate)
    throw EMediaError("its sample rate of " + std::to_string(parameters.sample_rate) +
                      " Hz is beyond the " + std::to_string(MaxSampleRate) +
                      " Hz of any sound: the file is damaged");
  FDecoder = avcodec_find_decoder(parameters.codec_id);
  // Decoded, to know that it is a sound; a codec this FFmpeg cannot decode
  // may still be copied, as its parameters describe it.
  if (FDecoder) {
    TSoundProbe probe = ProbeSound(*format, *FStream, *FDecoder);
    if (const std::string fault = SoundProbeFault(probe, Codec()); !fault.empty())
      throw EMediaError(fault);
    FProbed = std::move(probe.Packets);
  }
  // A copy takes the rate and channels from the file's parameters; an
  // encoding, from the decoded sound.
  const bool described = parameters.sample_rate > 0 && parameters.ch_layout.nb_channels > 0;
  if (described && MuxerTakes(*muxer, parameters, FStream->time_base)) return;

  if (!FDecoder) throw EMediaError("this system's FFmpeg cannot decode its " + Codec() + " sound");
  FEncoder = avcodec_find_encoder_by_name(container.AudioEncoder);
  if (!FEncoder)
    throw EMediaError("its " + Codec() + " sound must be encoded again for " + container.Extension +
                      ", and this system's FFmpeg has no " + container.AudioEncoder + " encoder");
}

std::string TAudioSource::Codec() const {
  return avcodec_get_name(FStream->codecpar->codec_id);
}

std::string TAudioSource::OutputCodec() const {
  return FEncoder ? avcodec_get_name(FEncoder->id) : Codec();
}

bool TAudioSource::Read(AVPacket& packet) {
  av_packet_unref(&packet);
  if (!FProbed.empty()) {
    av_packet_move_ref(&packet, FProbed.front().get());
    FProbed.pop_front();
    return true;
  }
  for (;;) {
    av_packet_unref(&packet);
    const int error = av_read_frame(FFormat.get(), &packet);
    if (error == AVERROR_EOF) return false;
    if (error < 0) throw EMediaError("cannot read '" + FPath.string() + "': " + AvErrorText(error));
    if (packet.stream_index == FStream->index) return true;
  }
}

}  // namespace vemlo

#pragma once

// Sound files for the tests, made and read back through FFmpeg's libraries:
// a sine wave encoded into a file, and a video's sound track as its codec,
// its span and its decoded samples.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "media/AvHandles.h"

namespace vemlo::test {

// Writes a 440 Hz sine of seconds at rate to path with FFmpeg's encoder,
// in the container the path's extension names (.m4a, .ogg, .wav, ...).
inline void WriteSine(const std::filesystem::path& path, const char* encoderName, double seconds,
                      int rate, int channels) {
  SetUpAvLibraries();
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
  if (!encoder) throw std::runtime_error(std::string("no encoder ") + encoderName);
  AVFormatContext* raw = nullptr;
  AvCheck(avformat_alloc_output_context2(&raw, nullptr, nullptr, path.c_str()), "muxer");
  TOutputFormatPtr format(raw);
  TCodecContextPtr codec(avcodec_alloc_context3(encoder));
  codec->sample_fmt = encoder->sample_fmts[0];
  codec->sample_rate = rate;
  av_channel_layout_default(&codec->ch_layout, channels);
  codec->time_base = {1, rate};
  if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
  AvCheck(avcodec_open2(codec.get(), encoder, nullptr), "encoder");
  AVStream* stream = avformat_new_stream(format.get(), nullptr);
  AvCheck(avcodec_parameters_from_context(stream->codecpar, codec.get()), "parameters");
  stream->time_base = codec->time_base;
  AvCheck(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "open");
  AvCheck(avformat_write_header(format.get(), nullptr), "header");

  const AVSampleFormat sampleFormat = codec->sample_fmt;
  const bool planar = av_sample_fmt_is_planar(sampleFormat);
  const int bytes = av_get_bytes_per_sample(sampleFormat);
  const int frameSize = codec->frame_size > 0 ? codec->frame_size : 1024;
  const int64_t total = std::llround(seconds * rate);
  TFramePtr frame(av_frame_alloc());
  TPacketPtr packet(av_packet_alloc());
  const auto drain = [&] {
    while (avcodec_receive_packet(codec.get(), packet.get()) == 0) {
      av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      AvCheck(av_interleaved_write_frame(format.get(), packet.get()), "write");
    }
  };
  for (int64_t done = 0; done < total;) {
    const int count = int(std::min<int64_t>(frameSize, total - done));
    av_frame_unref(frame.get());
    frame->format = sampleFormat;
    frame->nb_samples = count;
    frame->sample_rate = rate;
    av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
    AvCheck(av_frame_get_buffer(frame.get(), 0), "frame");
    for (int i = 0; i < count; ++i) {
      const double v = 0.5 * std::sin(2 * M_PI * 440 * double(done + i) / rate);
      for (int c = 0; c < channels; ++c) {
        uint8_t* at =
            planar ? frame->data[c] + i * bytes : frame->data[0] + (i * channels + c) * bytes;
        switch (av_get_packed_sample_fmt(sampleFormat)) {
          case AV_SAMPLE_FMT_S16: {
            const int16_t s = int16_t(std::lround(v * 32767));
            std::memcpy(at, &s, sizeof s);
            break;
          }
          case AV_SAMPLE_FMT_FLT: {
            const float f = float(v);
            std::memcpy(at, &f, sizeof f);
            break;
          }
          default:
            throw std::runtime_error("a sample format the test does not write");
        }
      }
    }
    frame->pts = done;
    done += count;
    AvCheck(avcodec_send_frame(codec.get(), frame.get()), "encode");
    drain();
  }
  AvCheck(avcodec_send_frame(codec.get(), nullptr), "flush");
  drain();
  AvCheck(av_write_trailer(format.get()), "trailer");
}

// Times in seconds from the video's first frame, which a container may
// move off 0 to keep an audio encoder's priming at or after 0.
struct TSoundTrack {
  int Streams = 0;     // audio streams in the file
  std::string Codec;   // the first one's: "aac", "opus"
  double Start = 0;    // its first packet's start
  double End = 0;      // its last packet's end
  double Longest = 0;  // the longest packet, in seconds: one audio frame
  double Peak = 0;     // the loudest decoded sample, 0 to 1
  double Seconds = 0;  // the decoded samples, in seconds
};

// The first audio stream of path, read packet by packet and decoded, and
// the first video stream's start.
inline TSoundTrack ReadSoundTrack(const std::filesystem::path& path) {
  SetUpAvLibraries();
  AVFormatContext* raw = nullptr;
  AvCheck(avformat_open_input(&raw, path.c_str(), nullptr, nullptr), "open " + path.string());
  TInputFormatPtr format(raw);
  AvCheck(avformat_find_stream_info(format.get(), nullptr), "stream info");
  TSoundTrack track;
  const AVStream *stream = nullptr, *video = nullptr;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVStream* s = format->streams[i];
    if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
      ++track.Streams;
      if (!stream) stream = s;
    }
    if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !video) video = s;
  }
  if (!stream) return track;
  track.Codec = avcodec_get_name(stream->codecpar->codec_id);
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  TCodecContextPtr codec(avcodec_alloc_context3(decoder));
  AvCheck(avcodec_parameters_to_context(codec.get(), stream->codecpar), "parameters");
  codec->pkt_timebase = stream->time_base;
  AvCheck(avcodec_open2(codec.get(), decoder, nullptr), "decoder");

  TPacketPtr packet(av_packet_alloc());
  TFramePtr frame(av_frame_alloc());
  int64_t samples = 0;
  const auto receive = [&] {
    while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
      samples += frame->nb_samples;
      const AVSampleFormat f = AVSampleFormat(frame->format);
      const int channels = frame->ch_layout.nb_channels;
      const bool planar = av_sample_fmt_is_planar(f);
      for (int c = 0; c < (planar ? channels : 1); ++c)
        for (int i = 0; i < frame->nb_samples * (planar ? 1 : channels); ++i) {
          double v = 0;
          if (av_get_packed_sample_fmt(f) == AV_SAMPLE_FMT_FLT)
            v = reinterpret_cast<const float*>(frame->extended_data[c])[i];
          else if (av_get_packed_sample_fmt(f) == AV_SAMPLE_FMT_S16)
            v = reinterpret_cast<const int16_t*>(frame->extended_data[c])[i] / 32768.0;
          else
            throw std::runtime_error("a sample format the test does not read");
          track.Peak = std::max(track.Peak, std::abs(v));
        }
    }
  };
  bool first = true;
  double videoStart = video ? 1e9 : 0;
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (video && packet->stream_index == video->index)
      videoStart = std::min(videoStart, packet->pts * av_q2d(video->time_base));
    if (packet->stream_index == stream->index) {
      const double start = packet->pts * av_q2d(stream->time_base);
      const double length = packet->duration * av_q2d(stream->time_base);
      if (first) track.Start = start;
      first = false;
      track.End = std::max(track.End, start + length);
      track.Longest = std::max(track.Longest, length);
      // A damaged packet, copied as it is, is refused as players refuse it.
      if (const int sent = avcodec_send_packet(codec.get(), packet.get());
          sent != AVERROR_INVALIDDATA)
        AvCheck(sent, "decode");
      receive();
    }
    av_packet_unref(packet.get());
  }
  avcodec_send_packet(codec.get(), nullptr);
  receive();
  track.Seconds = double(samples) / codec->sample_rate;
  track.Start -= videoStart;
  track.End -= videoStart;
  return track;
}

}  // namespace vemlo::test

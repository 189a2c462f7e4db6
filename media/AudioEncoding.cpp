// A sound track decoded from its file and encoded again with the
// container's encoder: resampled to a rate and sample format the encoder
// takes, mono kept mono and anything else made stereo, and counted in
// samples from the start so that the end falls on the video's.

#include <algorithm>
#include <cstring>

#include "media/AudioTrack.h"
#include "media/MediaError.h"

namespace vemlo {
namespace {

// The file's rate when the encoder takes it, else the next it takes above
// it (the highest when none is).
int OutputRate(const AVCodec& encoder, int rate) {
  // A file that states no usable rate is treated as 48000 Hz.
  if (rate <= 0) rate = 48000;
  if (!encoder.supported_samplerates) return rate;
  // One pass, whatever the order of the zero-terminated list. With 48000, 24000, 16000, 12000 and
  // 8000 on offer, 22050 gives 24000 and 96000 gives 48000.
  int above = 0, highest = 0;
  for (const int* r = encoder.supported_samplerates; *r; ++r) {
    if (*r == rate) return rate;
    if (*r > rate && (above == 0 || *r < above)) above = *r;
    highest = std::max(highest, *r);
  }
  return above ? above : highest;
}

// Samples go from FSource through the decoder and the resampler into FFifo, and from there to the
// encoder. The queue is needed because decoded frames seldom have the size the encoder wants.
// Finish has to be the last call, since it drains the encoder.
class TAudioEncoding final : public TAudioTrack {
 public:
  TAudioEncoding(std::unique_ptr<TAudioSource> source, AVFormatContext& format,
                 const std::string& out)
      : TAudioTrack(format, out),
        FSource(std::move(source)),
        FPacket(av_packet_alloc()),
        FDecoded(av_frame_alloc()) {
    if (!FPacket || !FDecoded) throw std::bad_alloc();
    const AVStream& in = FSource->Stream();
    FDecoder.reset(avcodec_alloc_context3(FSource->Decoder()));
    if (!FDecoder) throw std::bad_alloc();
    AvCheck(avcodec_parameters_to_context(FDecoder.get(), in.codecpar), "cannot decode the sound");
    FDecoder->pkt_timebase = in.time_base;
    AvCheck(avcodec_open2(FDecoder.get(), FSource->Decoder(), nullptr),
            "cannot decode the " + FSource->Codec() + " sound");

    const AVCodec& encoder = *FSource->Encoder();
    FEncoder.reset(avcodec_alloc_context3(&encoder));
    if (!FEncoder) throw std::bad_alloc();
    AVCodecContext& e = *FEncoder;
    // Six channels, for example, become two; the resampler does the mixing.
    const int channels = in.codecpar->ch_layout.nb_channels == 1 ? 1 : 2;
    av_channel_layout_default(&e.ch_layout, channels);
    e.sample_fmt = encoder.sample_fmts ? encoder.sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    e.sample_rate = OutputRate(encoder, in.codecpar->sample_rate);
    // One tick is one sample, so FSent serves directly as a frame's pts.
    e.time_base = {1, e.sample_rate};
    // Bits per second for each channel: stereo gets 96000 with Opus and 128000 otherwise.
    e.bit_rate = int64_t(channels) * (encoder.id == AV_CODEC_ID_OPUS ? 48000 : 64000);
    // Must be set before the encoder is opened: its setup data then goes into extradata, which is
    // copied to the stream's parameters below.
    if (GlobalHeader()) e.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AvCheck(avcodec_open2(&e, &encoder, nullptr),
            std::string("cannot open the sound's encoder (") + encoder.name + ")");
    AvCheck(avcodec_parameters_from_context(Stream().codecpar, &e), "cannot describe the sound");
    Stream().time_base = e.time_base;
    const bool variable = encoder.capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    // The encoder fixes frame_size only when it is opened, so this cannot move up. An encoder
    // without a fixed size gets 1024 samples at a time.
    FFrameSize = e.frame_size > 0 && !variable ? e.frame_size : 1024;
    // Such an encoder refuses a short last frame, so EncodeFromFifo fills it up with silence.
    FPadLast = !variable && !(encoder.capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
    FFifo.reset(av_audio_fifo_alloc(e.sample_fmt, channels, FFrameSize));
    if (!FFifo) throw std::bad_alloc();
  }
  // A layout may own memory and is a plain struct; the other handles free themselves.
  ~TAudioEncoding() override { av_channel_layout_uninit(&FInLayout); }

  void WriteUntil(int64_t time, AVRational timeBase) override {
    // At 48000 Hz, time 30 in units of 1/30 s is sample 48000. Frames of 1024 stop after 46, at
    // 47104, because a 47th would reach 48128; Finish would then send the remaining 896.
    const int64_t end = av_rescale_q(time, timeBase, FEncoder->time_base);
    // Whole frames only: the video's end may still fall within the next.
    while (FSent + FFrameSize <= end && Fill(FFrameSize)) EncodeFromFifo(FFrameSize);
  }

  void Finish(int64_t time, AVRational timeBase) override {
    const int64_t end = av_rescale_q(time, timeBase, FEncoder->time_base);
    while (FSent < end) {
      const int want = int(std::min<int64_t>(FFrameSize, end - FSent));
      // The result can be ignored: a shortfall means the file has ended, and have then takes what
      // is queued. The next round finds nothing and leaves the loop.
      Fill(want);
      const int have = std::min(want, av_audio_fifo_size(FFifo.get()));
      if (have == 0) break;
      EncodeFromFifo(have);
    }
    // The encoder may still hold packets back; this brings them out, even when no sample was sent.
    Encode(nullptr);
  }

 private:
  // Decodes until the queue holds count samples; false when the file ends
  // before.
  bool Fill(int count) {
    // A packet may yield no samples or many, so the queue is measured again after each one.
    while (av_audio_fifo_size(FFifo.get()) < count && !FInputEnded) {
      if (FSource->Read(*FPacket)) {
        const int sent = avcodec_send_packet(FDecoder.get(), FPacket.get());
        if (sent == AVERROR_INVALIDDATA) continue;  // a damaged packet: its sound is left out
        AvCheck(sent, "cannot decode the " + FSource->Codec() + " sound");
      } else {
        // A null packet tells the decoder that no more follow, so that Receive gets the frames it
        // has delayed.
        avcodec_send_packet(FDecoder.get(), nullptr);
        FInputEnded = true;
      }
      Receive();
      // Only after Receive, so that the decoder's last frames pass through the resampler before it
      // is emptied. There is no resampler if no frame was ever decoded.
      if (FInputEnded && FResampler) Resample(nullptr);
    }
    return av_audio_fifo_size(FFifo.get()) >= count;
  }

  void Receive() {
    for (;;) {
      const int got = avcodec_receive_frame(FDecoder.get(), FDecoded.get());
      // EAGAIN asks for another packet, EOF says the decoder is drained; neither is an error.
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      AvCheck(got, "cannot decode the " + FSource->Codec() + " sound");
      Resample(FDecoded.get());
      av_frame_unref(FDecoded.get());
    }
  }

  // Converts frame (nullptr: what the resampler still holds) into the
  // encoder's format and queues it.
  void Resample(const AVFrame* frame) {
    if (frame) Configure(*frame);
    AVCodecContext& e = *FEncoder;
    // An upper bound that counts samples held from earlier calls; swr_convert returns the true
    // number, and only that many are queued.
    const int room = swr_get_out_samples(FResampler.get(), frame ? frame->nb_samples : 0);
    if (room <= 0) return;
    TFramePtr converted(av_frame_alloc());
    if (!converted) throw std::bad_alloc();
    converted->format = e.sample_fmt;
    converted->nb_samples = room;
    AvCheck(av_channel_layout_copy(&converted->ch_layout, &e.ch_layout),
            "cannot convert the sound");
    AvCheck(av_frame_get_buffer(converted.get(), 0), "cannot convert the sound");
    const int count =
        AvCheck(swr_convert(FResampler.get(), converted->data, room,
                            frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                            frame ? frame->nb_samples : 0),
                "cannot convert the sound");
    if (count > 0 &&
        av_audio_fifo_write(FFifo.get(), reinterpret_cast<void**>(converted->data), count) < count)
      throw std::bad_alloc();
  }

  // A resampler from frame's format, rate and channels; made anew when they change.
  void Configure(const AVFrame& frame) {
    // Some files give only a number of channels; the default layout for that number stands in, so
    // two are taken as stereo.
    AVChannelLayout layout{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
    else
      AvCheck(av_channel_layout_copy(&layout, &frame.ch_layout), "cannot convert the sound");
    const bool same = FResampler && frame.format == FInFormat && frame.sample_rate == FInRate &&
                      av_channel_layout_compare(&layout, &FInLayout) == 0;
    if (same) {
      av_channel_layout_uninit(&layout);
      return;
    }
    av_channel_layout_uninit(&FInLayout);
    // FInLayout takes over what layout owns, so layout is not released on this path.
    FInLayout = layout;
    FInFormat = frame.format;
    FInRate = frame.sample_rate;
    AVCodecContext& e = *FEncoder;
    SwrContext* resampler = nullptr;
    AvCheck(swr_alloc_set_opts2(&resampler, &e.ch_layout, e.sample_fmt, e.sample_rate, &FInLayout,
                                AVSampleFormat(FInFormat), FInRate, 0, nullptr),
            "cannot convert the sound");
    // Owned before swr_init, so that a failure there still frees it.
    FResampler.reset(resampler);
    AvCheck(swr_init(resampler), "cannot convert the sound");
  }

  // Takes count samples, which the callers have made sure are queued, and sends them as one frame.
  void EncodeFromFifo(int count) {
    AVCodecContext& e = *FEncoder;
    TFramePtr frame(av_frame_alloc());
    if (!frame) throw std::bad_alloc();
    const int size = FPadLast ? FFrameSize : count;
    frame->format = e.sample_fmt;
    frame->nb_samples = size;
    frame->sample_rate = e.sample_rate;
    AvCheck(av_channel_layout_copy(&frame->ch_layout, &e.ch_layout), "cannot encode the sound");
    AvCheck(av_frame_get_buffer(frame.get(), 0), "cannot encode the sound");
    if (av_audio_fifo_read(FFifo.get(), reinterpret_cast<void**>(frame->data), count) < count)
      throw EMediaError("cannot encode the sound");
    if (size > count)
      av_samples_set_silence(frame->data, count, size - count, e.ch_layout.nb_channels,
                             e.sample_fmt);
    frame->pts = FSent;
    // Counts real samples only. If 896 are padded to 1024, the 128 silent ones are left out and
    // FSent still ends on the video's end.
    FSent += count;
    Encode(frame.get());
  }

  // Sends a frame (nullptr: the end) and writes every packet that comes out.
  void Encode(const AVFrame* frame) {
    AvCheck(avcodec_send_frame(FEncoder.get(), frame), "cannot encode the sound");
    // Taking every packet out after each frame keeps the encoder ready to accept the next.
    for (;;) {
      const int got = avcodec_receive_packet(FEncoder.get(), FPacket.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      AvCheck(got, "cannot encode the sound");
      Write(*FPacket, FEncoder->time_base);
    }
  }

  std::unique_ptr<TAudioSource> FSource;
  // Used both for packets read from the file and for those from the encoder; Fill is done with it
  // before EncodeFromFifo starts.
  TPacketPtr FPacket;
  TFramePtr FDecoded;
  TCodecContextPtr FDecoder, FEncoder;
  TSwrPtr FResampler;
  // What FResampler was made for; Configure compares each frame with these three.
  AVChannelLayout FInLayout{};
  int FInFormat = -1, FInRate = 0;
  TAudioFifoPtr FFifo;
  int FFrameSize = 1024;
  bool FPadLast = false;
  bool FInputEnded = false;
  int64_t FSent = 0;  // samples given to the encoder
};

}  // namespace

std::unique_ptr<TAudioTrack> MakeAudioEncoding(std::unique_ptr<TAudioSource> source,
                                               AVFormatContext& format, const std::string& out) {
  return std::make_unique<TAudioEncoding>(std::move(source), format, out);
}

}  // namespace vemlo

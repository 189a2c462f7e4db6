/*
 * Encodes bitmaps one at a time into a muxed file, with optional sound. The constructor checks the
 * request, creates the temporary, opens the encoder, adds the streams and writes the container's
 * header. Each Write converts a bitmap to yuv420p, numbers it, passes the packets that come out to
 * the muxer and brings the sound up to the same time. Finish drains the encoder, ends the sound
 * and the container, and commits the temporary. All of them work on one TState, whose frame,
 * packet and scaler are reused from call to call.
 */
#include "media/VideoEncoder.h"

#include <cstring>

#include "media/AudioTrack.h"
#include "media/AvHandles.h"
#include "media/MediaError.h"
#include "media/TemporaryOutput.h"
#include "media/VideoContainer.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace vemlo {
namespace {

const char* X264Preset(TVideoQuality quality) {
  switch (quality) {
    case TVideoQuality::Fast:
      return "veryfast";
    case TVideoQuality::Best:
      return "slow";
    default:
      return "medium";
  }
}

// libvpx's cpu-used: higher is faster.
int Vp9Speed(TVideoQuality quality) {
  switch (quality) {
    case TVideoQuality::Fast:
      return 8;
    case TVideoQuality::Best:
      return 1;
    default:
      return 4;
  }
}

bool IsVp9(const TVideoContainer& container) {
  return std::strcmp(container.Encoder, "libvpx-vp9") == 0;
}

}  // namespace

// Gives both settings, since the container is not known here: Balanced yields "medium, VP9 speed
// 4".
std::string QualityName(TVideoQuality quality) {
  return std::string(X264Preset(quality)) + ", VP9 speed " + std::to_string(Vp9Speed(quality));
}

struct TVideoEncoder::TState {
  TVideoSettings Settings;
  std::filesystem::path Out;
  // First made, last gone: the file is closed before the temporary goes.
  TTemporaryOutput Temporary;
  TOutputFormatPtr Format;
  TCodecContextPtr Codec;
  AVStream* Stream = nullptr;
  TFramePtr Frame;
  TPacketPtr Packet;
  TSwsPtr Scaler;
  std::unique_ptr<TAudioTrack> Audio;
  int64_t Written = 0;
  bool Finished = false;

  TState(const std::filesystem::path& out, const TVideoSettings& settings)
      : Settings(settings), Out(out), Temporary(out) {}

  // Sends a frame (nullptr: the end) and writes every packet that comes out.
  void Encode(const AVFrame* frame) {
    // Each call drains the encoder until it asks for more input, so the next send is not refused
    // for a full queue.
    AvCheck(avcodec_send_frame(Codec.get(), frame), "cannot encode the video");
    for (;;) {
      const int got = avcodec_receive_packet(Codec.get(), Packet.get());
      // EAGAIN means the encoder wants another frame first, which is normal while it looks ahead;
      // EOF follows the last packet after a nullptr frame.
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      AvCheck(got, "cannot encode the video");
      // The muxer may choose its own stream time base when the header is written. At 30 fps with a
      // stream base of 1/15360, timestamp 3 becomes 3 * 512 = 1536.
      av_packet_rescale_ts(Packet.get(), Codec->time_base, Stream->time_base);
      Packet->stream_index = Stream->index;
      // The muxer takes over the packet's data and leaves Packet blank, ready for the next
      // receive.
      AvCheck(av_interleaved_write_frame(Format.get(), Packet.get()),
              "Cannot write '" + Out.string() + "'");
    }
  }
};

TVideoEncoder::TVideoEncoder(const std::filesystem::path& out, const TVideoSettings& settings,
                             std::unique_ptr<TAudioSource> audio) {
  SetUpAvLibraries();
  const std::optional<TVideoContainer> container = VideoContainerOf(out);
  if (!container) throw EMediaError(UnknownContainerText(out));
  if (settings.Width <= 0 || settings.Height <= 0 || settings.Width % 2 || settings.Height % 2)
    throw EMediaError("the video's size must be even, not " + std::to_string(settings.Width) + "x" +
                      std::to_string(settings.Height));
  if (settings.Fps <= 0) throw EMediaError("the video's frame rate must be above 0");
  const AVCodec* encoder = avcodec_find_encoder_by_name(container->Encoder);
  const AVOutputFormat* muxer = av_guess_format(container->Muxer, nullptr, nullptr);
  if (!encoder || !muxer) throw EMediaError(MissingEncoderText(*container));

  // This creates the temporary file, so the checks above come first and a refused request leaves
  // nothing on disk. If a later step throws, FState is destroyed and removes it.
  FState = std::make_unique<TState>(out, settings);
  TState& s = *FState;
  // "file:" so that a name with a colon is never taken for another protocol.
  const std::string url = "file:" + s.Temporary.Path().string();
  AVFormatContext* format = nullptr;
  AvCheck(avformat_alloc_output_context2(&format, muxer, nullptr, url.c_str()),
          "Cannot write '" + out.string() + "'");
  s.Format.reset(format);

  s.Codec.reset(avcodec_alloc_context3(encoder));
  if (!s.Codec) throw std::bad_alloc();
  AVCodecContext& c = *s.Codec;
  c.width = settings.Width;
  c.height = settings.Height;
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame, so a frame's timestamp is simply its index.
  c.time_base = {1, settings.Fps};
  c.framerate = {settings.Fps, 1};
  c.sample_aspect_ratio = {1, 1};
  c.color_range = AVCOL_RANGE_MPEG;
  c.colorspace = AVCOL_SPC_BT709;
  c.color_primaries = AVCOL_PRI_BT709;
  c.color_trc = AVCOL_TRC_BT709;
  c.thread_count = 0;  // as many as the encoder sees fit
  // Must be set before the encoder opens: its headers then go into the codec's extradata, which
  // the stream's parameters copy below, instead of into the packets.
  if (muxer->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // Any negative Crf selects the default; 0 is a value of its own and is kept.
  const int crf = settings.Crf >= 0 ? settings.Crf : container->DefaultCrf;
  if (IsVp9(*container)) {
    c.bit_rate = 0;  // with crf: constant quality
    av_opt_set_int(c.priv_data, "crf", crf, 0);
    av_opt_set_int(c.priv_data, "cpu-used", Vp9Speed(settings.Quality), 0);
    av_opt_set(c.priv_data, "deadline", "good", 0);
    av_opt_set_int(c.priv_data, "row-mt", 1, 0);
  } else {
    av_opt_set_double(c.priv_data, "crf", crf, 0);
    av_opt_set(c.priv_data, "preset", X264Preset(settings.Quality), 0);
  }
  AvCheck(avcodec_open2(&c, encoder, nullptr), std::string("cannot open the ") +
                                                   container->CodecName + " encoder (" +
                                                   container->Encoder + ")");

  s.Stream = avformat_new_stream(format, nullptr);
  if (!s.Stream) throw std::bad_alloc();
  s.Stream->time_base = c.time_base;
  s.Stream->avg_frame_rate = c.framerate;
  AvCheck(avcodec_parameters_from_context(s.Stream->codecpar, &c), "cannot describe the video");
  // The sound's stream has to exist before the header is written, because the header describes the
  // streams.
  if (audio) s.Audio = MakeAudioTrack(std::move(audio), *format, out.string());

  AvCheck(avio_open(&format->pb, url.c_str(), AVIO_FLAG_WRITE),
          "Cannot write '" + out.string() + "'");
  AVDictionary* options = nullptr;
  if (std::strcmp(container->Muxer, "mp4") == 0) av_dict_set(&options, "movflags", "+faststart", 0);
  const int header = avformat_write_header(format, &options);
  // FFmpeg leaves unused options in the dictionary, so it is freed before the check can throw.
  av_dict_free(&options);
  AvCheck(header, "Cannot write '" + out.string() + "'");

  s.Frame.reset(av_frame_alloc());
  s.Packet.reset(av_packet_alloc());
  if (!s.Frame || !s.Packet) throw std::bad_alloc();
  s.Frame->format = c.pix_fmt;
  s.Frame->width = c.width;
  s.Frame->height = c.height;
  AvCheck(av_frame_get_buffer(s.Frame.get(), 0), "cannot make a video frame");

  // The bitmap's pixels are blue, green, red and an unused byte in memory.
  s.Scaler.reset(sws_getContext(c.width, c.height, AV_PIX_FMT_BGR0, c.width, c.height,
                                AV_PIX_FMT_YUV420P, SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr,
                                nullptr));
  if (!s.Scaler) throw EMediaError("cannot convert frames to yuv420p");
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  // Full-range input (1) becomes limited-range output (0), matching the colour tags set on the
  // codec. Without this call swscale would use its BT.601 default. 1 << 16 is 1.0 in fixed point,
  // leaving contrast and saturation unchanged.
  sws_setColorspaceDetails(s.Scaler.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
}

TVideoEncoder::~TVideoEncoder() = default;

void TVideoEncoder::Write(const TBitmap& frame) {
  TState& s = *FState;
  if (s.Finished) throw EMediaError("the video is already finished");
  if (frame.Width() != s.Settings.Width || frame.Height() != s.Settings.Height)
    throw EMediaError("a frame of " + std::to_string(frame.Width()) + "x" +
                      std::to_string(frame.Height()) + " in a video of " +
                      std::to_string(s.Settings.Width) + "x" + std::to_string(s.Settings.Height));
  // The encoder may still hold the previous picture's buffer; this gives the frame a new one in
  // that case, so that scaling does not overwrite it.
  AvCheck(av_frame_make_writable(s.Frame.get()), "cannot make a video frame");
  const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(frame.Pixels())};
  const int stride[1] = {frame.Width() * 4};
  sws_scale(s.Scaler.get(), source, stride, 0, frame.Height(), s.Frame->data, s.Frame->linesize);
  // The first frame gets 0, and Written then marks the end of the newest frame: after 30 frames at
  // 30 fps the sound is written up to one second.
  s.Frame->pts = s.Written++;
  s.Encode(s.Frame.get());
  if (s.Audio) s.Audio->WriteUntil(s.Written, s.Codec->time_base);
}

void TVideoEncoder::Finish() {
  TState& s = *FState;
  if (s.Finished) return;
  s.Encode(nullptr);
  if (s.Audio) s.Audio->Finish(s.Written, s.Codec->time_base);
  // Comes after the last video and sound packets, as it flushes what the muxer still queues for
  // interleaving.
  AvCheck(av_write_trailer(s.Format.get()), "Cannot write '" + s.Out.string() + "'");
  // Closed here and not left to the deleter, so that a failed final flush raises an error before
  // the temporary replaces the output.
  AvCheck(avio_closep(&s.Format->pb), "Cannot write '" + s.Out.string() + "'");
  s.Temporary.Commit();
  s.Finished = true;
}

// Counts frames given to the encoder, which may still be holding some of their packets.
int64_t TVideoEncoder::FramesWritten() const {
  return FState->Written;
}

}  // namespace vemlo

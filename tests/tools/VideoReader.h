/*
 * Demuxes and decodes a whole file in one call. Packets of the chosen stream go to the decoder,
 * the frames that come out are converted to 32-bit pixels and appended, and a final null packet
 * draws out those the decoder still held. All frames stay in memory at once, so this suits short,
 * small videos.
 */
#pragma once

// Reads a video back for the tests, through FFmpeg's libraries: the first
// video stream's codec, size and frame rate, and every frame as a bitmap.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/AvHandles.h"
#include "raster/Bitmap.h"

namespace vemlo::test {

struct TVideoFile {
  std::string Codec;  // "h264", "vp9"
  int Width = 0, Height = 0;
  AVRational FrameRate{0, 1};
  std::vector<TBitmap> Frames;
};

inline TVideoFile ReadVideoFile(const std::filesystem::path& path) {
  SetUpAvLibraries();
  AVFormatContext* raw = nullptr;
  AvCheck(avformat_open_input(&raw, path.c_str(), nullptr, nullptr), "open " + path.string());
  TInputFormatPtr format(raw);
  AvCheck(avformat_find_stream_info(format.get(), nullptr), "stream info");
  const int index = AvCheck(
      av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0), "video stream");
  const AVStream* stream = format->streams[index];
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!decoder) throw std::runtime_error("no decoder");
  TCodecContextPtr codec(avcodec_alloc_context3(decoder));
  AvCheck(avcodec_parameters_to_context(codec.get(), stream->codecpar), "parameters");
  AvCheck(avcodec_open2(codec.get(), decoder, nullptr), "open decoder");

  TVideoFile video;
  video.Codec = avcodec_get_name(stream->codecpar->codec_id);
  video.Width = stream->codecpar->width;
  video.Height = stream->codecpar->height;
  // The average rate can be unknown, with a numerator of 0; the stream's base rate then stands in.
  video.FrameRate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;

  TPacketPtr packet(av_packet_alloc());
  TFramePtr frame(av_frame_alloc());
  // Back to the bitmaps' pixels, undoing the encoder's BT.709 conversion;
  // each colour sample is spread over the 2 x 2 pixels it was averaged from.
  TSwsPtr scaler(sws_getContext(video.Width, video.Height, codec->pix_fmt, video.Width,
                                video.Height, AV_PIX_FMT_BGR0, SWS_POINT | SWS_ACCURATE_RND,
                                nullptr, nullptr, nullptr));
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  // Reads limited-range BT.709 (the 0) and writes full-range RGB (the 1). Without this call
  // swscale would use its default matrix and colours would shift.
  sws_setColorspaceDetails(scaler.get(), bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
  const auto receive = [&] {
    while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
      TBitmap bitmap(video.Width, video.Height);
      uint8_t* out[1] = {reinterpret_cast<uint8_t*>(bitmap.Pixels())};
      const int stride[1] = {video.Width * 4};
      sws_scale(scaler.get(), frame->data, frame->linesize, 0, video.Height, out, stride);
      // Clears the unused fourth byte, so that pixels compare equal to plain 0xRRGGBB colours.
      for (int i = 0; i < video.Width * video.Height; ++i) bitmap.Pixels()[i] &= 0xFFFFFF;
      video.Frames.push_back(std::move(bitmap));
    }
  };
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == index) {
      AvCheck(avcodec_send_packet(codec.get(), packet.get()), "decode");
      receive();
    }
    // Needed for skipped streams' packets too, as each read fills the same packet anew.
    av_packet_unref(packet.get());
  }
  // Without this flush the last frames would be missing from the count.
  avcodec_send_packet(codec.get(), nullptr);
  receive();
  return video;
}

}  // namespace vemlo::test

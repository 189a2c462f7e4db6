#pragma once

// FFmpeg's handles, each owned by a unique_ptr that frees it the library's
// way, and the library's error numbers as text.

#include <cstddef>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace vemlo {

struct TOutputFormatDeleter {
  void operator()(AVFormatContext* context) const;  // closes its file too
};
struct TInputFormatDeleter {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct TCodecContextDeleter {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct TFrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct TPacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct TSwsDeleter {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};

struct TSwrDeleter {
  void operator()(SwrContext* context) const { swr_free(&context); }
};
struct TAudioFifoDeleter {
  void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

using TOutputFormatPtr = std::unique_ptr<AVFormatContext, TOutputFormatDeleter>;
using TInputFormatPtr = std::unique_ptr<AVFormatContext, TInputFormatDeleter>;
using TCodecContextPtr = std::unique_ptr<AVCodecContext, TCodecContextDeleter>;
using TFramePtr = std::unique_ptr<AVFrame, TFrameDeleter>;
using TPacketPtr = std::unique_ptr<AVPacket, TPacketDeleter>;
using TSwsPtr = std::unique_ptr<SwsContext, TSwsDeleter>;
using TSwrPtr = std::unique_ptr<SwrContext, TSwrDeleter>;
using TAudioFifoPtr = std::unique_ptr<AVAudioFifo, TAudioFifoDeleter>;

// The text of one of FFmpeg's error numbers (AVERROR(...)).
std::string AvErrorText(int error);

// Raises EMediaError "what: reason" when error is negative; returns it
// otherwise.
int AvCheck(int error, const std::string& what);

// The most FFmpeg's libraries may take in one allocation. A damaged file's
// header can claim gigabytes for a field of a few bytes (an INFO tag's
// length, a sample rate the resampler builds its filters for); past this
// bound the allocation fails and the file is refused with FFmpeg's error.
inline constexpr size_t MaxAvAllocation = size_t{256} << 20;

// Keeps FFmpeg's libraries from printing to the terminal, and bounds their
// allocations by MaxAvAllocation; once per process.
void SetUpAvLibraries();

}  // namespace vemlo

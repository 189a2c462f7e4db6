#include "codecs/WebpDecoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "codecs/CodecError.h"
#include "codecs/PictureSize.h"

namespace vemlo {
namespace {

std::string StatusText(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OK:
      return "no error";
    case VP8_STATUS_OUT_OF_MEMORY:
      return "out of memory";
    case VP8_STATUS_INVALID_PARAM:
      return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR:
      return "the data is damaged";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return "the file uses a feature libwebp cannot decode";
    case VP8_STATUS_SUSPENDED:
      return "decoding was suspended";
    case VP8_STATUS_USER_ABORT:
      return "decoding was aborted";
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return "the data is cut short";
  }
  return "status " + std::to_string(int(status));
}

[[noreturn]] void RaiseWebpError(VP8StatusCode status) {
  throw ECodecError("WebP error: " + StatusText(status));
}

bool HasRiffWebpHeader(std::span<const uint8_t> data) {
  return data.size() >= 12 && std::equal(data.begin(), data.begin() + 4, "RIFF") &&
         std::equal(data.begin() + 8, data.begin() + 12, "WEBP");
}

// The canvas size a VP8X chunk gives, read from its bytes: libwebp refuses a
// canvas of more than 2^32 pixels as damage, and this names its size.
std::optional<std::pair<int64_t, int64_t>> ExtendedCanvas(std::span<const uint8_t> data) {
  constexpr size_t ChunkEnd = 12 + 8 + 10;  // RIFF header, chunk header, flags and size
  if (data.size() < ChunkEnd || !std::equal(data.begin() + 12, data.begin() + 16, "VP8X")) {
    return std::nullopt;
  }
  const auto side = [&](size_t at) {
    return 1 + int64_t(data[at] | data[at + 1] << 8 | data[at + 2] << 16);
  };
  return std::pair{side(24), side(27)};
}

struct TDemuxDeleter {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

// Frame 1 of a demuxed file, released with the iterator's own call.
class TFirstFrame {
 public:
  explicit TFirstFrame(const WebPDemuxer* demux) : FFound(WebPDemuxGetFrame(demux, 1, &Frame)) {}
  ~TFirstFrame() {
    if (FFound) WebPDemuxReleaseIterator(&Frame);
  }
  TFirstFrame(const TFirstFrame&) = delete;
  TFirstFrame& operator=(const TFirstFrame&) = delete;

  bool Found() const { return FFound != 0; }
  WebPIterator Frame{};

 private:
  int FFound;
};

}  // namespace

std::optional<TPictureHeader> ReadWebpHeader(std::span<const uint8_t> data) {
  if (!HasRiffWebpHeader(data)) return std::nullopt;
  if (const auto canvas = ExtendedCanvas(data)) {
    return TPictureHeader{canvas->first, canvas->second, 0};
  }
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  return TPictureHeader{features.width, features.height, 0};
}

TBitmap DecodeWebp(std::span<const uint8_t> data) {
  if (!HasRiffWebpHeader(data)) {
    throw ECodecError("Not a WebP file: it does not start with a RIFF header of type WEBP");
  }
  // The canvas size, from the headers alone: nothing is allocated yet.
  if (const auto canvas = ExtendedCanvas(data)) {
    CheckPictureSize("WebP", canvas->first, canvas->second);
  }
  WebPBitstreamFeatures features;
  if (const VP8StatusCode status = WebPGetFeatures(data.data(), data.size(), &features);
      status != VP8_STATUS_OK) {
    RaiseWebpError(status);
  }
  CheckPictureSize("WebP", features.width, features.height);

  // The demuxer finds the first frame of an animation, and the one picture
  // of a still file, with its place on the canvas.
  const WebPData whole{data.data(), data.size()};
  const std::unique_ptr<WebPDemuxer, TDemuxDeleter> demux(WebPDemux(&whole));
  if (!demux) throw ECodecError("WebP error: the file's chunks are damaged or cut short");
  const int width = int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
  const int height = int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
  if (width != features.width || height != features.height) {
    throw ECodecError("WebP error: the canvas is " + std::to_string(width) + " x " +
                      std::to_string(height) + " by its chunks, " + std::to_string(features.width) +
                      " x " + std::to_string(features.height) + " by its header");
  }
  const TFirstFrame first(demux.get());
  if (!first.Found()) throw ECodecError("WebP error: the file holds no picture");
  const WebPIterator& frame = first.Frame;
  if (frame.x_offset < 0 || frame.y_offset < 0 || frame.width <= 0 || frame.height <= 0 ||
      frame.x_offset + frame.width > width || frame.y_offset + frame.height > height) {
    throw ECodecError("WebP error: the first frame, " + std::to_string(frame.width) + " x " +
                      std::to_string(frame.height) + " at (" + std::to_string(frame.x_offset) +
                      ", " + std::to_string(frame.y_offset) + "), lies outside the canvas");
  }

  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) RaiseWebpError(VP8_STATUS_INVALID_PARAM);
  if (const VP8StatusCode status =
          WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &config.input);
      status != VP8_STATUS_OK) {
    RaiseWebpError(status);
  }
  if (config.input.width != frame.width || config.input.height != frame.height) {
    throw ECodecError("WebP error: the first frame's picture is " +
                      std::to_string(config.input.width) + " x " +
                      std::to_string(config.input.height) + ", its frame " +
                      std::to_string(frame.width) + " x " + std::to_string(frame.height));
  }

  // A new bitmap is all zeros: transparent around the frame. libwebp writes
  // the frame's rows straight into it, blue, green, red and alpha, which is
  // the bitmap's byte order with alpha in the fourth byte.
  TBitmap bitmap(width, height);
  const size_t stride = size_t(width) * sizeof(TPixel);
  WebPRGBABuffer& out = config.output.u.RGBA;
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  out.rgba = reinterpret_cast<uint8_t*>(&bitmap.At(frame.x_offset, frame.y_offset));
  out.stride = int(stride);
  out.size = stride * size_t(frame.height - 1) + size_t(frame.width) * sizeof(TPixel);
  const VP8StatusCode status = WebPDecode(frame.fragment.bytes, frame.fragment.size, &config);
  WebPFreeDecBuffer(&config.output);  // frees nothing of the bitmap's: it is external
  if (status != VP8_STATUS_OK) RaiseWebpError(status);
  return bitmap;
}

}  // namespace vemlo

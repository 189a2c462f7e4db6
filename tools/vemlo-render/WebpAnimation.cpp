/*
 * Encodes bitmaps into an animated WebP held in memory. The constructor sets up one encoder and
 * one configuration for all frames, Add gives each frame its start time from the durations before
 * it, and Finish closes the last frame and returns the file's bytes. Small wrappers release
 * libwebp's objects on every way out, exceptions included.
 */
#include "tools/vemlo-render/WebpAnimation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <string>

#include "codecs/CodecError.h"

namespace vemlo {
namespace {

constexpr float LossyQuality = 80;
constexpr int MaxSide = WEBP_MAX_DIMENSION;

struct TAnimEncoderDeleter {
  void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};

// Initialised before any field is set, as libwebp requires; the pixels that the import allocates
// are freed even when Add throws.
struct TPicture : WebPPicture {
  TPicture() { WebPPictureInit(this); }
  ~TPicture() { WebPPictureFree(this); }
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
};

struct TWebpData : WebPData {
  TWebpData() { WebPDataInit(this); }
  ~TWebpData() { WebPDataClear(this); }
  TWebpData(const TWebpData&) = delete;
  TWebpData& operator=(const TWebpData&) = delete;
};

}  // namespace

struct TWebpAnimationWriter::TEncoder {
  std::unique_ptr<WebPAnimEncoder, TAnimEncoderDeleter> Encoder;
  WebPConfig Config;
  int Width, Height;
  // Frames of 40 and 60 ms start at 0 and 40, and Finish ends the animation at 100.
  int Time = 0;  // where the next frame starts, in ms

  // Needs a live Encoder, since the reason is read from it; the constructor therefore throws its
  // own errors instead.
  [[noreturn]] void Fail(const char* what) const {
    const char* reason = WebPAnimEncoderGetError(Encoder.get());
    throw ECodecError(std::string("WebP error: ") + what +
                      (reason != nullptr && *reason != 0 ? std::string(": ") + reason : ""));
  }
};

TWebpAnimationWriter::TWebpAnimationWriter(int width, int height, bool lossless) {
  if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
    throw ECodecError("A WebP animation cannot be " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels: each side must be 1 to " +
                      std::to_string(MaxSide));
  FEncoder = std::make_unique<TEncoder>();
  WebPAnimEncoderOptions options;
  // Both calls return 0 when the library's ABI version differs from that of the headers.
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&FEncoder->Config))
    throw ECodecError("WebP error: the library does not match the one built against");
  options.anim_params.loop_count = 0;  // forever
  FEncoder->Config.lossless = lossless ? 1 : 0;
  FEncoder->Config.quality = lossless ? 75 : LossyQuality;  // lossless: the effort
  FEncoder->Encoder.reset(WebPAnimEncoderNew(width, height, &options));
  if (!FEncoder->Encoder) throw ECodecError("WebP error: out of memory");
  FEncoder->Width = width;
  FEncoder->Height = height;
}

TWebpAnimationWriter::~TWebpAnimationWriter() = default;

void TWebpAnimationWriter::Add(const TBitmap& frame, int durationMs) {
  if (frame.Width() != FEncoder->Width || frame.Height() != FEncoder->Height)
    throw ECodecError("WebP error: a frame of another size than the animation");
  TPicture picture;
  // Set before the import, which then fills the ARGB buffer instead of converting to YUV.
  picture.use_argb = 1;
  picture.width = frame.Width();
  picture.height = frame.Height();
  // The pixels are blue, green, red and an unused byte in memory.
  if (!WebPPictureImportBGRX(&picture, reinterpret_cast<const uint8_t*>(frame.Pixels()),
                             frame.Width() * int(sizeof(TPixel))))
    throw ECodecError("WebP error: out of memory");
  if (!WebPAnimEncoderAdd(FEncoder->Encoder.get(), &picture, FEncoder->Time, &FEncoder->Config))
    FEncoder->Fail("cannot add a frame");
  // Advanced only after the frame was accepted.
  FEncoder->Time += durationMs;
}

std::vector<uint8_t> TWebpAnimationWriter::Finish() {
  // A last call without a picture gives the last frame its end.
  if (!WebPAnimEncoderAdd(FEncoder->Encoder.get(), nullptr, FEncoder->Time, nullptr))
    FEncoder->Fail("cannot end the animation");
  TWebpData data;
  if (!WebPAnimEncoderAssemble(FEncoder->Encoder.get(), &data))
    FEncoder->Fail("cannot assemble the animation");
  // Copies the bytes out before data's destructor frees them.
  return {data.bytes, data.bytes + data.size};
}

}  // namespace vemlo

#include "codecs/HeifDecoder.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "codecs/CodecError.h"
#include "codecs/HeifAv1Plugin.h"
#include "codecs/HeifBoxes.h"
#include "codecs/HevcSpsCheck.h"
#include "codecs/PictureSize.h"

namespace vemlo {
namespace {

// heif_init sets up libheif's plugins and colour conversions under its own
// lock; without it they are set up on first use without one, which two
// threads must not race to do. One reference is taken on first use and
// given back when the program ends. The quiet AV1 decoder goes in with it.
class THeifLibrary {
 public:
  THeifLibrary() {
    heif_error error = heif_init(nullptr);
    FInitialized = error.code == heif_error_Ok;
    if (FInitialized) error = heif_register_decoder_plugin(&QuietAv1DecoderPlugin());
    if (error.code != heif_error_Ok) FError = error.message ? error.message : "unknown";
  }
  ~THeifLibrary() {
    if (FInitialized) heif_deinit();
  }
  THeifLibrary(const THeifLibrary&) = delete;
  THeifLibrary& operator=(const THeifLibrary&) = delete;

  void Check() const {
    if (!FError.empty()) throw ECodecError("HEIF error: " + FError);
  }

 private:
  bool FInitialized = false;
  std::string FError;
};

void UseHeifLibrary() {
  static const THeifLibrary library;
  library.Check();
}

void Check(const heif_error& error) {
  if (error.code == heif_error_Ok) return;
  std::string message = error.message ? error.message : "unknown";
  // Some of libheif's messages end in a line break.
  while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) {
    message.pop_back();
  }
  throw ECodecError("HEIF error: " + message);
}

// Refuses the parameter sets libde265 would complain of on stderr, before
// libheif hands them over.
void CheckHevcConfigs(std::span<const uint8_t> data) {
  for (const std::span<const uint8_t> hvcC : HeifHevcConfigs(data)) {
    if (const std::string fault = HevcConfigFault(hvcC); !fault.empty()) {
      throw ECodecError("HEIF error: HEVC parameters are damaged: " + fault);
    }
  }
}

// libheif allocates a grid's or overlay's canvas at the size its own data
// gives; none may be larger than the image (its coded size, before turns and
// crops), and one whose size cannot be read here is refused too.
void CheckDerivedCanvases(std::span<const uint8_t> data, int64_t width, int64_t height) {
  for (const std::optional<THeifCanvas>& canvas : HeifDerivedCanvases(data)) {
    if (!canvas) throw ECodecError("HEIF error: the size of a grid or overlay cannot be read");
    if (canvas->Width > width || canvas->Height > height) {
      throw ECodecError("HEIF error: a grid or overlay of " + std::to_string(canvas->Width) +
                        " x " + std::to_string(canvas->Height) + " is larger than the image, " +
                        std::to_string(width) + " x " + std::to_string(height));
    }
  }
}

struct THeifContextFree {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct THeifHandleRelease {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct THeifImageRelease {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct THeifOptionsFree {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// A file's boxes, read, and its primary image. The context reads the
// caller's bytes in place.
struct THeifPrimary {
  std::unique_ptr<heif_context, THeifContextFree> Context;
  std::unique_ptr<heif_image_handle, THeifHandleRelease> Handle;
};

THeifPrimary ReadPrimary(std::span<const uint8_t> data) {
  UseHeifLibrary();
  THeifPrimary file;
  file.Context.reset(heif_context_alloc());
  if (!file.Context) throw ECodecError("HEIF error: out of memory");
  // libheif refuses a larger side as it reads the boxes.
  heif_context_set_maximum_image_size_limit(file.Context.get(), int(MaxPictureSide));
  Check(heif_context_read_from_memory_without_copy(file.Context.get(), data.data(), data.size(),
                                                   nullptr));
  heif_image_handle* handle = nullptr;
  Check(heif_context_get_primary_image_handle(file.Context.get(), &handle));
  file.Handle.reset(handle);
  return file;
}

uint8_t Unmultiplied(uint8_t colour, uint8_t alpha) {
  if (alpha == 0) return 0;
  return uint8_t(std::min(255u, (unsigned(colour) * 255 + alpha / 2u) / alpha));
}

void StoreRow(const uint8_t* in, TPixel* out, int width, bool alpha, bool premultiplied) {
  const int step = alpha ? 4 : 3;
  for (int x = 0; x < width; ++x, in += step) {
    uint8_t r = in[0], g = in[1], b = in[2];
    const uint8_t a = alpha ? in[3] : 255;
    if (premultiplied) r = Unmultiplied(r, a), g = Unmultiplied(g, a), b = Unmultiplied(b, a);
    out[x] = PixelFromRGB(r, g, b) | TPixel(a) << 24;
  }
}

}  // namespace

std::optional<TPictureHeader> ReadHeifHeader(std::span<const uint8_t> data) {
  THeifPrimary file;
  try {
    file = ReadPrimary(data);
  } catch (const ECodecError&) {
    return std::nullopt;  // the decoder says what is wrong
  }
  const heif_image_handle* handle = file.Handle.get();
  const int64_t width = heif_image_handle_get_width(handle);
  const int64_t height = heif_image_handle_get_height(handle);
  const uint64_t sampleBytes = heif_image_handle_get_luma_bits_per_pixel(handle) > 8 ? 2 : 1;
  const uint64_t pixels = uint64_t(std::max<int64_t>(width, 0) * std::max<int64_t>(height, 0));
  // Two copies of four planes, and the interleaved image.
  const uint64_t bytesPerPixel = 2 * 4 * sampleBytes + 4;
  return TPictureHeader{width, height, pixels * bytesPerPixel};
}

TBitmap DecodeHeif(std::span<const uint8_t> data) {
  const THeifPrimary file = ReadPrimary(data);
  const heif_image_handle* handle = file.Handle.get();
  CheckPictureSize("HEIF", heif_image_handle_get_width(handle),
                   heif_image_handle_get_height(handle));
  const int64_t codedWidth = heif_image_handle_get_ispe_width(handle);
  const int64_t codedHeight = heif_image_handle_get_ispe_height(handle);
  CheckPictureSize("HEIF", codedWidth, codedHeight);
  CheckDerivedCanvases(data, codedWidth, codedHeight);
  CheckHevcConfigs(data);

  const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
  const std::unique_ptr<heif_decoding_options, THeifOptionsFree> options(
      heif_decoding_options_alloc());
  if (!options) throw ECodecError("HEIF error: out of memory");
  options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  Check(heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          options.get()));
  const std::unique_ptr<heif_image, THeifImageRelease> image(decoded);

  const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
  int stride = 0;
  const uint8_t* plane =
      heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  if (plane == nullptr ||
      heif_image_get_bits_per_pixel(image.get(), heif_channel_interleaved) != (alpha ? 32 : 24)) {
    throw ECodecError("HEIF decoder returned no 8-bit RGB pixels");
  }
  CheckPictureSize("HEIF", width, height);
  const bool premultiplied = alpha && heif_image_is_premultiplied_alpha(image.get()) != 0;

  TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    StoreRow(plane + ptrdiff_t(y) * stride, bitmap.RowPixels(y), width, alpha, premultiplied);
  }
  return bitmap;
}

}  // namespace vemlo

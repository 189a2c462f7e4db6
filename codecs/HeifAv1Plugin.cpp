#include "codecs/HeifAv1Plugin.h"

#include <dav1d/dav1d.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "codecs/PictureSize.h"

// libheif calls these functions from C; nothing here throws. Every message
// given to libheif is a literal: it keeps the pointer.

namespace vemlo {
namespace {

// libheif's own decoders take 100 to 150.
constexpr int Priority = 1000;

// After all data is in, dav1d may want a few more calls to hand over the
// picture it holds back (one to notice that nothing more comes, one to wait
// for its threads).
constexpr int DrainCalls = 8;

heif_error Success() {
  return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

heif_error Failure(const char* message) {
  return {heif_error_Decoder_plugin_error, heif_suberror_Unspecified, message};
}

extern "C" {

static void QuietLog(void*, const char*, va_list) {}

}  // extern "C"

// What libheif pushes in: the configuration's OBUs, then the item's data.
struct TAv1Decoder {
  std::vector<uint8_t> Data;
};

struct TDav1dContext {
  Dav1dContext* Context = nullptr;
  ~TDav1dContext() {
    if (Context != nullptr) dav1d_close(&Context);
  }
};

struct TDav1dData {
  Dav1dData Data{};
  ~TDav1dData() { dav1d_data_unref(&Data); }
};

struct THeifImageRelease {
  void operator()(heif_image* image) const { heif_image_release(image); }
};

heif_error DecodeFrame(const std::vector<uint8_t>& bytes, Dav1dPicture& picture) {
  if (bytes.empty()) return Failure("AV1 data is empty");
  Dav1dSettings settings;
  dav1d_default_settings(&settings);
  settings.logger.cookie = nullptr;
  settings.logger.callback = QuietLog;
  settings.max_frame_delay = 1;
  settings.all_layers = 0;
  settings.frame_size_limit = unsigned(MaxPictureBytes / 4);
  TDav1dContext dav1d;
  if (dav1d_open(&dav1d.Context, &settings) < 0) return Failure("dav1d could not start");

  TDav1dData data;
  uint8_t* copy = dav1d_data_create(&data.Data, bytes.size());
  if (copy == nullptr) return Failure("Out of memory for AV1 data");
  std::memcpy(copy, bytes.data(), bytes.size());
  // Each call parses more of the data, or fails.
  while (data.Data.sz > 0) {
    const int sent = dav1d_send_data(dav1d.Context, &data.Data);
    if (sent < 0 && sent != DAV1D_ERR(EAGAIN)) return Failure("AV1 data is damaged");
    const int got = dav1d_get_picture(dav1d.Context, &picture);
    if (got == 0) return Success();
    if (got != DAV1D_ERR(EAGAIN)) return Failure("AV1 data is damaged");
  }
  for (int call = 0; call < DrainCalls; ++call) {
    const int got = dav1d_get_picture(dav1d.Context, &picture);
    if (got == 0) return Success();
    if (got != DAV1D_ERR(EAGAIN)) return Failure("AV1 data is damaged");
  }
  return Failure("AV1 data holds no picture");
}

// The decoded planes as libheif wants them, with the colour description the
// sequence header gives (libheif's own AV1 decoder sets it so too).
heif_error ToHeifImage(const Dav1dPicture& picture, heif_image** out) {
  const Dav1dPictureParameters& p = picture.p;
  const bool gray = p.layout == DAV1D_PIXEL_LAYOUT_I400;
  heif_chroma chroma = heif_chroma_monochrome;
  if (p.layout == DAV1D_PIXEL_LAYOUT_I420) chroma = heif_chroma_420;
  if (p.layout == DAV1D_PIXEL_LAYOUT_I422) chroma = heif_chroma_422;
  if (p.layout == DAV1D_PIXEL_LAYOUT_I444) chroma = heif_chroma_444;
  heif_image* created = nullptr;
  const heif_error error = heif_image_create(
      p.w, p.h, gray ? heif_colorspace_monochrome : heif_colorspace_YCbCr, chroma, &created);
  if (error.code != heif_error_Ok) return error;
  std::unique_ptr<heif_image, THeifImageRelease> image(created);

  if (picture.seq_hdr != nullptr) {
    heif_color_profile_nclx nclx{};
    nclx.version = 1;
    // An unknown value is left unspecified, as libheif's decoder leaves it
    // when it is not strict.
    heif_nclx_color_profile_set_color_primaries(&nclx, uint16_t(picture.seq_hdr->pri));
    heif_nclx_color_profile_set_transfer_characteristics(&nclx, uint16_t(picture.seq_hdr->trc));
    heif_nclx_color_profile_set_matrix_coefficients(&nclx, uint16_t(picture.seq_hdr->mtrx));
    nclx.full_range_flag = picture.seq_hdr->color_range != 0;
    heif_image_set_nclx_color_profile(image.get(), &nclx);
  }

  const int shiftX = p.layout == DAV1D_PIXEL_LAYOUT_I444 ? 0 : 1;
  const int shiftY = p.layout == DAV1D_PIXEL_LAYOUT_I420 ? 1 : 0;
  const heif_channel channels[3] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
  for (int c = 0; c < (gray ? 1 : 3); ++c) {
    const int width = c == 0 ? p.w : (p.w + shiftX) >> shiftX;
    const int height = c == 0 ? p.h : (p.h + shiftY) >> shiftY;
    const heif_error added = heif_image_add_plane(image.get(), channels[c], width, height, p.bpc);
    if (added.code != heif_error_Ok) return added;
    int stride = 0;
    uint8_t* to = heif_image_get_plane(image.get(), channels[c], &stride);
    if (to == nullptr) return Failure("Out of memory for an AV1 plane");
    const auto* from = static_cast<const uint8_t*>(picture.data[c]);
    const ptrdiff_t fromStride = picture.stride[c == 0 ? 0 : 1];
    const size_t rowBytes = size_t(width) * (p.bpc > 8 ? 2 : 1);
    for (int y = 0; y < height; ++y) {
      std::memcpy(to + ptrdiff_t(y) * stride, from + ptrdiff_t(y) * fromStride, rowBytes);
    }
  }
  *out = image.release();
  return Success();
}

extern "C" {

static const char* PluginName() {
  return "dav1d, quiet";
}

static int DoesSupportFormat(heif_compression_format format) {
  return format == heif_compression_AV1 ? Priority : 0;
}

static heif_error NewDecoder(void** decoder) {
  *decoder = new (std::nothrow) TAv1Decoder;
  return *decoder != nullptr ? Success() : Failure("Out of memory for an AV1 decoder");
}

static void FreeDecoder(void* decoder) {
  delete static_cast<TAv1Decoder*>(decoder);
}

static heif_error PushData(void* decoder, const void* data, size_t size) {
  std::vector<uint8_t>& bytes = static_cast<TAv1Decoder*>(decoder)->Data;
  const auto* from = static_cast<const uint8_t*>(data);
  try {
    bytes.insert(bytes.end(), from, from + size);
  } catch (const std::bad_alloc&) {
    return Failure("Out of memory for AV1 data");
  }
  return Success();
}

static heif_error DecodeImage(void* decoder, heif_image** out) {
  Dav1dPicture picture{};
  heif_error result = DecodeFrame(static_cast<TAv1Decoder*>(decoder)->Data, picture);
  if (result.code == heif_error_Ok) result = ToHeifImage(picture, out);
  dav1d_picture_unref(&picture);
  return result;
}

static void SetStrictDecoding(void*, int) {}

}  // extern "C"

const heif_decoder_plugin Plugin = {
    .plugin_api_version = 3,
    .get_plugin_name = PluginName,
    .init_plugin = nullptr,
    .deinit_plugin = nullptr,
    .does_support_format = DoesSupportFormat,
    .new_decoder = NewDecoder,
    .free_decoder = FreeDecoder,
    .push_data = PushData,
    .decode_image = DecodeImage,
    .set_strict_decoding = SetStrictDecoding,
    .id_name = "vemlo-dav1d",
};

}  // namespace

const heif_decoder_plugin& QuietAv1DecoderPlugin() {
  return Plugin;
}

}  // namespace vemlo

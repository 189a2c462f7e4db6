#include "codecs/PngDecoder.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "codecs/CodecError.h"
#include "codecs/PictureSize.h"
#include "codecs/PngCall.h"

namespace vemlo {
namespace {

using png_call::TPngErrors;

// Owns one libpng read struct and its info struct.
class TPngReader {
 public:
  TPngReader() {
    Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &Errors, png_call::VemloPngError,
                                 png_call::VemloPngWarning);
    if (Png == nullptr) throw std::bad_alloc();
    Info = png_create_info_struct(Png);
    if (Info == nullptr) {
      png_destroy_read_struct(&Png, nullptr, nullptr);
      throw std::bad_alloc();
    }
  }
  ~TPngReader() { png_destroy_read_struct(&Png, &Info, nullptr); }
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;

  TPngErrors Errors{};
  png_structp Png = nullptr;
  png_infop Info = nullptr;
};

// Where libpng's input comes from: the caller's bytes, read front to back.
struct TPngSource {
  const uint8_t* Data;
  size_t Size;
  size_t Position;
};

extern "C" {

static void OnPngRead(png_structp png, png_bytep out, size_t length) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
  if (source->Size - source->Position < length) png_error(png, "the data is cut short");
  std::copy_n(source->Data + source->Position, length, out);
  source->Position += length;
}

}  // extern "C"

}  // namespace

TBitmap DecodePng(std::span<const uint8_t> data) {
  constexpr size_t SignatureSize = 8;
  if (data.size() < SignatureSize || png_sig_cmp(data.data(), 0, SignatureSize) != 0) {
    throw ECodecError("Not a PNG file: it does not start with the PNG signature");
  }
  TPngReader reader;
  png_structp png = reader.Png;
  png_infop info = reader.Info;
  TPngSource source{data.data(), data.size(), 0};

  const auto readHeader = [&] {
    png_set_read_fn(png, &source, OnPngRead);
    png_read_info(png, info);
  };
  if (!png_call::RunPngStep(png, readHeader)) png_call::RaisePngError(reader.Errors);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  CheckPictureSize("PNG", width, height);

  size_t rowBytes = 0;
  const auto chooseOutput = [&] {
    png_set_expand(png);  // palette to RGB, gray to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    // Rows straight into the bitmap: blue, green, red and a 0 byte.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rowBytes = png_get_rowbytes(png, info);
  };
  if (!png_call::RunPngStep(png, chooseOutput)) png_call::RaisePngError(reader.Errors);
  if (rowBytes != size_t(width) * sizeof(TPixel)) {
    throw ECodecError("PNG decoder produced rows of " + std::to_string(rowBytes) + " bytes for " +
                      std::to_string(width) + " pixels, unexpectedly");
  }

  TBitmap bitmap{int(width), int(height)};
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(bitmap.RowPixels(int(y)));
  }
  const auto readPixels = [&] {
    png_read_image(png, rows.data());
    // Reads up to IEND, so a file cut after its pixel data is caught too.
    png_read_end(png, nullptr);
  };
  if (!png_call::RunPngStep(png, readPixels)) png_call::RaisePngError(reader.Errors);
  return bitmap;
}

}  // namespace vemlo

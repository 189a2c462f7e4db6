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

// Unknown chunks libpng would keep at most (it keeps none here; see Decode).
constexpr png_uint_32 MaxAncillaryChunks = 64;

enum class TAlpha { Drop, Keep };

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

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The size in the IHDR chunk, which must come first, read straight from the
// bytes so that a picture too large is refused with our words before libpng
// sees it. Data too short for it is left to libpng to refuse.
void CheckHeaderSize(std::span<const uint8_t> data, std::string_view format) {
  constexpr size_t HeaderEnd = 8 + 8 + 8;  // signature, length and type, width and height
  if (data.size() < HeaderEnd || !std::equal(data.begin() + 12, data.begin() + 16, "IHDR")) return;
  CheckPictureSize(format, BigEndian32(data.data() + 16), BigEndian32(data.data() + 20));
}

// The IDAT data the file holds, walking the chunks from the signature to
// IEND; a chunk cut short counts with what is there.
struct TIdatData {
  uint64_t Bytes = 0;
  bool CutShort = false;  // the file ends inside a chunk
};

TIdatData IdatDataPresent(std::span<const uint8_t> data) {
  TIdatData idat;
  uint64_t at = 8;
  while (at + 8 <= data.size()) {
    const uint64_t length = BigEndian32(data.data() + at);
    const uint8_t* type = data.data() + at + 4;
    if (std::equal(type, type + 4, "IEND")) return idat;
    const uint64_t present = std::min<uint64_t>(length, data.size() - at - 8);
    if (std::equal(type, type + 4, "IDAT")) idat.Bytes += present;
    at += 12 + length;  // length, type, data and CRC
  }
  idat.CutShort = true;
  return idat;
}

// Refuses a picture whose rows could not come out of the IDAT data present,
// even at deflate's best ratio. Rows as stored: a filter byte and the packed
// samples; an interlaced picture stores every pixel once, over its passes.
void CheckPixelData(std::span<const uint8_t> data, png_structp png, png_infop info,
                    std::string_view format) {
  const uint64_t width = png_get_image_width(png, info);
  const uint64_t height = png_get_image_height(png, info);
  const uint64_t bitsPerPixel =
      uint64_t(png_get_channels(png, info)) * png_get_bit_depth(png, info);
  const uint64_t rawBytes = png_get_interlace_type(png, info) == PNG_INTERLACE_NONE
                                ? height * (1 + (width * bitsPerPixel + 7) / 8)
                                : width * height * bitsPerPixel / 8;
  const uint64_t leastBytes = (rawBytes + MaxDeflateRatio - 1) / MaxDeflateRatio;
  const TIdatData idat = IdatDataPresent(data);
  const uint64_t present = idat.Bytes;
  if (present < leastBytes) {
    // The words libpng's reading would end with for a file cut short.
    if (idat.CutShort) throw ECodecError("PNG error: the data is cut short");
    throw ECodecError(std::string(format) + " picture size " + std::to_string(width) + " x " +
                      std::to_string(height) + " is more than the file can hold: its rows need " +
                      "at least " + std::to_string(leastBytes) + " bytes of compressed data, " +
                      "the file has " + std::to_string(present));
  }
}

TBitmap Decode(std::span<const uint8_t> data, TAlpha alpha, std::string_view format) {
  constexpr size_t SignatureSize = 8;
  if (data.size() < SignatureSize || png_sig_cmp(data.data(), 0, SignatureSize) != 0) {
    throw ECodecError("Not a PNG file: it does not start with the PNG signature");
  }
  CheckHeaderSize(data, format);
  TPngReader reader;
  png_structp png = reader.Png;
  png_infop info = reader.Info;
  TPngSource source{data.data(), data.size(), 0};

  // libpng allocates a text chunk's declared length before reading it, with
  // no limit (libpng 1.6.39: its chunk size limit covers only unknown chunks
  // and what it inflates). Nothing here uses text, profiles or any other
  // ancillary chunk, so all of them are skipped unread; only IHDR, PLTE,
  // tRNS, IDAT and IEND are read. The limits below hold for what is left:
  // no chunk may need more than the whole file.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(png, std::max<png_alloc_size_t>(data.size(), 1));
  png_set_chunk_cache_max(png, MaxAncillaryChunks);
  png_set_user_limits(png, MaxPictureSide, MaxPictureSide);

  const auto readHeader = [&] {
    png_set_read_fn(png, &source, OnPngRead);
    png_read_info(png, info);
  };
  if (!png_call::RunPngStep(png, readHeader)) png_call::RaisePngError(reader.Errors);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  CheckPictureSize(format, width, height);
  CheckPixelData(data, png, info, format);

  size_t rowBytes = 0;
  const auto chooseOutput = [&] {
    png_set_expand(png);  // palette to RGB, gray to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // Rows straight into the bitmap: blue, green, red and the fourth byte.
    png_set_bgr(png);
    if (alpha == TAlpha::Drop) {
      png_set_strip_alpha(png);
      png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
      png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only where there is none
    }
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

}  // namespace

TBitmap DecodePng(std::span<const uint8_t> data) {
  return Decode(data, TAlpha::Drop, "PNG");
}

TBitmap DecodePngWithAlpha(std::span<const uint8_t> data, std::string_view format) {
  return Decode(data, TAlpha::Keep, format);
}

}  // namespace vemlo

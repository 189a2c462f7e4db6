/*
 * Turns a bitmap into PNG bytes in memory, and can then put them in a file. The output callback
 * appends each piece libpng hands it to a vector that EncodePng owns. The writing calls run as one
 * step under RunPngStep, so a failure in any of them, even running out of memory in the callback,
 * comes back as false and is raised as ECodecError with the kept message.
 */
#include "codecs/PngEncoder.h"

#include <new>
#include <string>

#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"
#include "codecs/PngCall.h"

namespace vemlo {
namespace {

using png_call::TPngErrors;

// Owns one libpng write struct and its info struct.
class TPngWriter {
 public:
  TPngWriter() {
    Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &Errors, png_call::VemloPngError,
                                  png_call::VemloPngWarning);
    if (Png == nullptr) throw std::bad_alloc();
    Info = png_create_info_struct(Png);
    if (Info == nullptr) {
      // A constructor that throws gets no destructor call, so the write struct must be freed here.
      png_destroy_write_struct(&Png, nullptr);
      throw std::bad_alloc();
    }
  }
  ~TPngWriter() { png_destroy_write_struct(&Png, &Info); }
  TPngWriter(const TPngWriter&) = delete;
  TPngWriter& operator=(const TPngWriter&) = delete;

  TPngErrors Errors{};
  png_structp Png = nullptr;
  png_infop Info = nullptr;
};

// Where libpng's output goes: a vector the caller owns.
struct TPngSink {
  std::vector<uint8_t>* Bytes;
};

// Reports failure as false, since no C++ exception may pass through libpng's C frames.
bool Append(std::vector<uint8_t>& bytes, const uint8_t* data, size_t length) noexcept {
  try {
    bytes.insert(bytes.end(), data, data + length);
    return true;
  } catch (...) {
    return false;
  }
}

extern "C" {

static void OnPngWrite(png_structp png, png_bytep data, size_t length) {
  auto* sink = static_cast<TPngSink*>(png_get_io_ptr(png));
  // The exception, if any, is over before png_error longjmps.
  if (!Append(*sink->Bytes, data, length)) png_error(png, "out of memory");
}

// Given to libpng because a null flush function would select its stdio default, which takes the io
// pointer for a FILE.
static void OnPngFlush(png_structp) {}

}  // extern "C"

}  // namespace

std::vector<uint8_t> EncodePng(const TBitmap& bitmap) {
  if (bitmap.Empty()) {
    throw ECodecError("A PNG file cannot hold a " + std::to_string(bitmap.Width()) + " x " +
                      std::to_string(bitmap.Height()) + " picture: it needs at least one pixel");
  }
  TPngWriter writer;
  std::vector<uint8_t> bytes;
  TPngSink sink{&bytes};
  png_structp png = writer.Png;
  png_infop info = writer.Info;

  const auto write = [&] {
    png_set_write_fn(png, &sink, OnPngWrite, OnPngFlush);
    png_set_IHDR(png, info, png_uint_32(bitmap.Width()), png_uint_32(bitmap.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // A pixel is blue, green, red and an unused byte in memory: libpng takes
    // the rows as they are and drops the fourth byte.
    png_set_bgr(png);
    // Set after the header is written, which still declares three channels: a row of 10 pixels
    // goes in as 40 bytes and is stored as 30, before filtering and compression.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < bitmap.Height(); ++y) {
      png_write_row(png, reinterpret_cast<png_const_bytep>(bitmap.RowPixels(y)));
    }
    png_write_end(png, nullptr);
  };
  if (!png_call::RunPngStep(png, write)) png_call::RaisePngError(writer.Errors);
  return bytes;
}

void WritePng(const TBitmap& bitmap, const std::filesystem::path& path) {
  // EncodePng refuses an empty bitmap too, but its message could not name the path.
  if (bitmap.Empty()) {
    throw ECodecError("Cannot write '" + path.string() + "': a PNG file cannot hold a " +
                      std::to_string(bitmap.Width()) + " x " + std::to_string(bitmap.Height()) +
                      " picture");
  }
  // Encoding ends before the file is touched, so a libpng failure leaves path alone.
  WriteFileAtomically(path, EncodePng(bitmap));
}

}  // namespace vemlo

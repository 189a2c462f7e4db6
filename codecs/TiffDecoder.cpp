#include "codecs/TiffDecoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "codecs/CodecError.h"
#include "codecs/PictureSize.h"

namespace vemlo {
namespace {

// The first error libtiff reports for one file, kept in a plain buffer.
struct TTiffErrors {
  char Message[256] = "";
};

// libtiff reports a few of its own recoveries through the error handler:
// a strip or tile byte count far above what the strip can need is cut down
// ("Too large strip byte count ... Limiting to ...") and reading goes on.
// Those are not why a read fails; the error that follows is.
bool IsRecovery(const char* format) {
  return std::strstr(format, "Limiting to") != nullptr;
}

// Where libtiff reads from: the caller's bytes. libtiff also maps them, so
// it reads strips in place; it never writes to what it has mapped.
struct TTiffSource {
  std::span<const uint8_t> Data;
  uint64_t Position = 0;
};

extern "C" {

static int OnTiffError(TIFF*, void* user, const char*, const char* format, va_list args) {
  auto* errors = static_cast<TTiffErrors*>(user);
  if (errors->Message[0] == '\0' && !IsRecovery(format)) {
    std::vsnprintf(errors->Message, sizeof errors->Message, format, args);
  }
  return 1;  // handled: libtiff's process-wide handler is not called
}

static int OnTiffWarning(TIFF*, void*, const char*, const char*, va_list) {
  return 1;
}

static tmsize_t OnTiffRead(thandle_t handle, void* out, tmsize_t length) {
  auto* source = static_cast<TTiffSource*>(handle);
  if (length <= 0 || source->Position >= source->Data.size()) return 0;
  const uint64_t given =
      std::min<uint64_t>(uint64_t(length), source->Data.size() - source->Position);
  std::memcpy(out, source->Data.data() + source->Position, size_t(given));
  source->Position += given;
  return tmsize_t(given);
}

static tmsize_t OnTiffWrite(thandle_t, void*, tmsize_t) {
  return -1;
}

static toff_t OnTiffSeek(thandle_t handle, toff_t offset, int whence) {
  auto* source = static_cast<TTiffSource*>(handle);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = source->Position;
  if (whence == SEEK_END) base = source->Data.size();
  if (offset > UINT64_MAX - base) return toff_t(-1);
  source->Position = base + offset;
  return source->Position;
}

static int OnTiffClose(thandle_t) {
  return 0;
}

static toff_t OnTiffSize(thandle_t handle) {
  return static_cast<TTiffSource*>(handle)->Data.size();
}

static int OnTiffMap(thandle_t handle, void** base, toff_t* size) {
  auto* source = static_cast<TTiffSource*>(handle);
  *base = const_cast<uint8_t*>(source->Data.data());
  *size = source->Data.size();
  return 1;
}

static void OnTiffUnmap(thandle_t, void*, toff_t) {}

}  // extern "C"

struct TOptionsDeleter {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

struct TTiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

bool HasTiffSignature(std::span<const uint8_t> data) {
  static constexpr uint8_t Signatures[4][4] = {
      {'I', 'I', 42, 0}, {'M', 'M', 0, 42}, {'I', 'I', 43, 0}, {'M', 'M', 0, 43}};  // BigTIFF: 43
  return data.size() >= 4 &&
         std::any_of(std::begin(Signatures), std::end(Signatures),
                     [&](const uint8_t(&s)[4]) { return std::equal(s, s + 4, data.begin()); });
}

// One TIFF file opened over the bytes, at its first directory, with its own
// error handlers and a cap on what libtiff allocates at once. libtiff keeps
// pointers to the source and the errors: the object stays where it is made.
class TTiffFile {
 public:
  TTiffFile(std::span<const uint8_t> data, int64_t mostAllocation) : FSource{data} {
    const std::unique_ptr<TIFFOpenOptions, TOptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options) throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnTiffError, &FErrors);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnTiffWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(mostAllocation));
    FTiff.reset(TIFFClientOpenExt("TIFF", "r", &FSource, OnTiffRead, OnTiffWrite, OnTiffSeek,
                                  OnTiffClose, OnTiffSize, OnTiffMap, OnTiffUnmap, options.get()));
    if (!FTiff) RaiseError("the file cannot be opened");
  }
  TTiffFile(const TTiffFile&) = delete;
  TTiffFile& operator=(const TTiffFile&) = delete;

  TIFF* Get() const { return FTiff.get(); }

  // libtiff's first error, or fallback when it reported none.
  [[noreturn]] void RaiseError(const char* fallback) const {
    throw ECodecError(std::string("TIFF error: ") +
                      (FErrors.Message[0] != '\0' ? FErrors.Message : fallback));
  }

 private:
  TTiffSource FSource;
  TTiffErrors FErrors;
  std::unique_ptr<TIFF, TTiffCloser> FTiff;
};

// What the first directory says of the picture and how it is stored.
struct TTiffLayout {
  uint32_t Width = 0;
  uint32_t Height = 0;
  bool Tiled = false;
  uint64_t BufferBytes = 0;   // one strip or tile, of every plane read together
  uint64_t StoredRows = 0;    // rows of every plane
  uint64_t RowBytes = 0;      // the picture's rows as stored, uncompressed
  uint64_t PresentBytes = 0;  // of the strips or tiles, within the file
  uint16_t Compression = COMPRESSION_NONE;
};

TTiffLayout ReadLayout(const TTiffFile& file, uint64_t fileSize) {
  TIFF* tiff = file.Get();
  TTiffLayout layout;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.Width) ||
      !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.Height)) {
    file.RaiseError("the first page has no size");
  }
  uint16_t samples = 1, planarConfig = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planarConfig);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.Compression);
  const uint64_t planes = planarConfig == PLANARCONFIG_SEPARATE ? samples : 1;

  layout.Tiled = TIFFIsTiled(tiff) != 0;
  const uint64_t unitBytes = layout.Tiled ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
  if (unitBytes == 0) file.RaiseError("the size of a strip or tile cannot be worked out");
  // The RGBA reader reads up to four planes together (colour and alpha).
  layout.BufferBytes = unitBytes * std::min<uint64_t>(planes, 4);
  layout.StoredRows = uint64_t(layout.Height) * planes;
  layout.RowBytes = TIFFScanlineSize64(tiff) * layout.StoredRows;

  const uint32_t units = layout.Tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
  for (uint32_t i = 0; i < units; ++i) {
    const uint64_t offset = TIFFGetStrileOffset(tiff, i);
    if (offset >= fileSize) continue;
    layout.PresentBytes += std::min(TIFFGetStrileByteCount(tiff, i), fileSize - offset);
  }
  // At most the file: byte counts that run on over the strips after theirs
  // could otherwise add up to any amount. (Strips that share their bytes,
  // which writers seldom make, count so too.)
  layout.PresentBytes = std::min(layout.PresentBytes, fileSize);
  return layout;
}

// The fewest bytes of compressed data that can hold the picture's rows, by
// the most bytes out for every byte in its compression can reach, or by one
// bit a row for fax compressions, or one bit an 8 x 8 block for JPEG; 0
// where no useful bound is known (LZMA, ...).
uint64_t LeastCompressedBytes(const TTiffLayout& layout) {
  const auto atRatio = [&](uint64_t ratio) { return (layout.RowBytes + ratio - 1) / ratio; };
  switch (layout.Compression) {
    case COMPRESSION_NONE:
      return layout.RowBytes;
    case COMPRESSION_PACKBITS:
      return atRatio(64);  // a 2-byte run of 128 bytes
    case COMPRESSION_LZW:
      // Codes of 9 bits and more, each standing for one string of a table of
      // some 4096 entries (5119 in libtiff, lenient to old writers).
      return atRatio(8192);
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE:
      return atRatio(1032);  // a 258-byte match in two bits
    case COMPRESSION_ZSTD:
      return atRatio(32768);  // a block of 128 KiB repeating one byte, in 4 bytes
    case COMPRESSION_JPEG:
      // One bit at least for each 8 x 8 block of the first component.
      return (layout.StoredRows * layout.Width + 511) / 512;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
      return (layout.StoredRows + 7) / 8;
    default:
      return 0;
  }
}

int64_t AllocationLimit(const TTiffLayout& layout) {
  return std::max<int64_t>(int64_t(layout.Width) * layout.Height * 4 * 4, MinTiffAllocation);
}

void CheckLayout(const TTiffLayout& layout) {
  const std::string sizeText = std::to_string(layout.Width) + " x " + std::to_string(layout.Height);
  const int64_t limit = AllocationLimit(layout);
  if (layout.BufferBytes > uint64_t(limit)) {
    throw ECodecError("TIFF picture size " + sizeText + " is stored in " +
                      (layout.Tiled ? "tiles" : "strips") + " of " +
                      std::to_string(layout.BufferBytes) + " bytes, more than the " +
                      std::to_string(limit) + " bytes allowed for it");
  }
  if (!TIFFIsCODECConfigured(layout.Compression)) {
    throw ECodecError("TIFF error: the picture's compression, scheme " +
                      std::to_string(layout.Compression) + ", cannot be decoded");
  }
  const uint64_t leastBytes = LeastCompressedBytes(layout);
  if (layout.PresentBytes < leastBytes) {
    throw ECodecError("TIFF picture size " + sizeText + " is more than the file can hold: its " +
                      "rows need at least " + std::to_string(leastBytes) + " bytes of " +
                      (layout.Compression == COMPRESSION_NONE ? "data" : "compressed data") +
                      ", the file has " + std::to_string(layout.PresentBytes));
  }
}

// libtiff's RGBA reader over an open file, ended however decoding ends.
class TRgbaImage {
 public:
  explicit TRgbaImage(const TTiffFile& file) {
    char message[1024] = "";
    if (!TIFFRGBAImageOK(file.Get(), message) ||
        !TIFFRGBAImageBegin(&Image, file.Get(), 1, message)) {
      throw ECodecError(std::string("TIFF error: ") + message);
    }
    FBegun = true;
    Image.req_orientation = ORIENTATION_TOPLEFT;
  }
  ~TRgbaImage() {
    if (FBegun) TIFFRGBAImageEnd(&Image);
  }
  TRgbaImage(const TRgbaImage&) = delete;
  TRgbaImage& operator=(const TRgbaImage&) = delete;

  TIFFRGBAImage Image{};

 private:
  bool FBegun = false;
};

// Whether the RGBA reader's colour comes out multiplied by alpha: stored so
// (associated alpha), or multiplied by the reader, which it does for
// unassociated alpha except in gray pictures.
bool IsPremultiplied(const TIFFRGBAImage& image) {
  if (image.alpha == EXTRASAMPLE_ASSOCALPHA) return true;
  return image.alpha == EXTRASAMPLE_UNASSALPHA && image.photometric != PHOTOMETRIC_MINISBLACK &&
         image.photometric != PHOTOMETRIC_MINISWHITE;
}

uint8_t Unpremultiply(uint32_t colour, uint32_t alpha) {
  return uint8_t(std::min<uint32_t>((colour * 255 + alpha / 2) / alpha, 255));
}

// The RGBA reader's pixels, red in the low byte, to the bitmap's, blue in the
// low byte, with straight colour.
void StoreRgbaPixels(TPixel* pixels, size_t count, bool premultiplied) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t abgr = pixels[i];
    const uint32_t a = TIFFGetA(abgr);
    uint32_t r = TIFFGetR(abgr), g = TIFFGetG(abgr), b = TIFFGetB(abgr);
    if (premultiplied && a != 255) {
      if (a == 0) {
        r = g = b = 0;
      } else {
        r = Unpremultiply(r, a), g = Unpremultiply(g, a), b = Unpremultiply(b, a);
      }
    }
    pixels[i] = PixelFromRGB(uint8_t(r), uint8_t(g), uint8_t(b)) | a << 24;
  }
}

}  // namespace

std::optional<TPictureHeader> ReadTiffHeader(std::span<const uint8_t> data) {
  if (!HasTiffSignature(data)) return std::nullopt;
  try {
    const TTiffFile file(data, MinTiffAllocation);
    const TTiffLayout layout = ReadLayout(file, data.size());
    return TPictureHeader{layout.Width, layout.Height, layout.BufferBytes};
  } catch (const ECodecError&) {
    return std::nullopt;  // the decoder says what is wrong
  }
}

TBitmap DecodeTiff(std::span<const uint8_t> data) {
  if (!HasTiffSignature(data)) {
    throw ECodecError("Not a TIFF file: it does not start with a TIFF byte order mark (II or MM)");
  }
  // Opened once to learn the picture's size with a cap fit for reading a
  // directory, then again with a cap fit for the picture.
  const TTiffLayout layout = [&] {
    const TTiffFile probe(data, MinTiffAllocation);
    return ReadLayout(probe, data.size());
  }();
  CheckPictureSize("TIFF", layout.Width, layout.Height);
  CheckLayout(layout);

  const TTiffFile file(data, AllocationLimit(layout));
  TRgbaImage reader(file);
  TIFFRGBAImage& image = reader.Image;
  if (image.width != layout.Width || image.height != layout.Height) {
    throw ECodecError("TIFF error: the RGBA reader sees " + std::to_string(image.width) + " x " +
                      std::to_string(image.height) + " pixels, unexpectedly");
  }
  TBitmap bitmap(int(layout.Width), int(layout.Height));
  static_assert(sizeof(TPixel) == sizeof(uint32_t));
  if (!TIFFRGBAImageGet(&image, bitmap.Pixels(), layout.Width, layout.Height)) {
    file.RaiseError("the picture's data cannot be read");
  }
  StoreRgbaPixels(bitmap.Pixels(), size_t(layout.Width) * layout.Height, IsPremultiplied(image));
  return bitmap;
}

}  // namespace vemlo

// One decoder under libFuzzer, chosen at build time. Any input may be refused
// with ECodecError; anything else escaping (another exception, a crash, a
// sanitizer report, a hang) is a bug.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "codecs/CodecError.h"

#if defined(VEMLO_FUZZ_BMP)
#include "codecs/BmpDecoder.h"
#define VEMLO_DECODE DecodeBmp
#elif defined(VEMLO_FUZZ_JPEG)
#include "codecs/JpegDecoder.h"
#define VEMLO_DECODE DecodeJpeg
#elif defined(VEMLO_FUZZ_PNG)
#include "codecs/PngDecoder.h"
#define VEMLO_DECODE DecodePng
#elif defined(VEMLO_FUZZ_ICO)
#include "codecs/IcoDecoder.h"
#define VEMLO_DECODE DecodeIco
#elif defined(VEMLO_FUZZ_WEBP)
#include "codecs/WebpDecoder.h"
#define VEMLO_DECODE DecodeWebp
#elif defined(VEMLO_FUZZ_GIF)
#include "codecs/GifDecoder.h"
#define VEMLO_DECODE DecodeGif
#elif defined(VEMLO_FUZZ_TIFF)
#include "codecs/TiffDecoder.h"
#define VEMLO_DECODE DecodeTiff
#elif defined(VEMLO_FUZZ_HEIF)
#include "codecs/HeifDecoder.h"
#define VEMLO_DECODE DecodeHeif
#elif defined(VEMLO_FUZZ_METAFILE)
#include "codecs/metafile/Metafile.h"
#define VEMLO_DECODE PlayMetafileAtSize
namespace vemlo {
// Parses the metafile and plays it at its own size, at most 256 pixels a
// side (a larger picture is played scaled down).
static TBitmap PlayMetafileAtSize(std::span<const uint8_t> data) {
  const TMetafile metafile = ParseMetafile(data);
  TBitmap target(std::min(metafile.Width, 256), std::min(metafile.Height, 256));
  PlayMetafile(metafile, target, target.BoundsRect());
  return target;
}
}  // namespace vemlo
#else
#error \
    "Define VEMLO_FUZZ_BMP, VEMLO_FUZZ_JPEG, VEMLO_FUZZ_PNG, VEMLO_FUZZ_ICO, VEMLO_FUZZ_WEBP, VEMLO_FUZZ_GIF, VEMLO_FUZZ_TIFF, VEMLO_FUZZ_HEIF or VEMLO_FUZZ_METAFILE"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const vemlo::TBitmap bitmap = vemlo::VEMLO_DECODE(std::span<const uint8_t>(data, size));
    // Touch every pixel, so that a short allocation shows.
    volatile vemlo::TPixel sum = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
      const vemlo::TPixel* row = bitmap.RowPixels(y);
      for (int x = 0; x < bitmap.Width(); ++x) sum = sum + row[x];
    }
  } catch (const vemlo::ECodecError&) {
  }
  return 0;
}

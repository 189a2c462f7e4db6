/*
 * Works out the file's size and checks it, then fills one buffer with the headers and the pixel
 * rows, last picture row first. WriteBmp hands that buffer on to be written to disk.
 */
#include "codecs/BmpEncoder.h"

#include <limits>
#include <string>

#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"

namespace vemlo {
namespace {

// Bits above the low 16 are dropped, which lets Put32 pass its whole value for the low half.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap) {
  constexpr uint64_t HeadersSize = 14 + 40;
  const uint64_t width = uint64_t(bitmap.Width());
  const uint64_t height = uint64_t(bitmap.Height());
  // Rounds up to a multiple of 4: a width of 5 gives 15 bytes, stored as 16.
  const uint64_t stride = (width * 3 + 3) / 4 * 4;
  const uint64_t pixelBytes = stride * height;
  // The header's size fields hold 32 bits, so this must come before the casts below.
  if (HeadersSize + pixelBytes > std::numeric_limits<uint32_t>::max()) {
    throw ECodecError("A " + std::to_string(width) + " x " + std::to_string(height) +
                      " picture is too large for a BMP file");
  }

  // Zero filling also supplies the row padding, which the loop never writes.
  std::vector<uint8_t> file(HeadersSize + pixelBytes, 0);
  uint8_t* h = file.data();
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, uint32_t(file.size()));
  Put32(h + 10, uint32_t(HeadersSize));  // pixel data offset
  Put32(h + 14, 40);                     // BITMAPINFOHEADER
  Put32(h + 18, uint32_t(width));
  Put32(h + 22, uint32_t(height));  // positive: bottom-up
  Put16(h + 26, 1);                 // planes
  Put16(h + 28, 24);                // bits per pixel
  Put32(h + 30, 0);                 // BI_RGB
  Put32(h + 34, uint32_t(pixelBytes));
  // Resolution, palette size and important colours stay 0: not given.

  for (uint64_t y = 0; y < height; ++y) {
    const TPixel* in = bitmap.RowPixels(int(height - 1 - y));
    uint8_t* out = h + HeadersSize + y * stride;
    for (uint64_t x = 0; x < width; ++x, out += 3) {
      out[0] = PixelBlue(in[x]);
      out[1] = PixelGreen(in[x]);
      out[2] = PixelRed(in[x]);
    }
  }
  return file;
}

void WriteBmp(const TBitmap& bitmap, const std::filesystem::path& path) {
  WriteFileAtomically(path, EncodeBmp(bitmap));
}

}  // namespace vemlo

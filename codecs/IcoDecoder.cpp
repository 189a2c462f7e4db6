/*
 * Turns one image of an icon file into a bitmap with each pixel's opacity in its top byte.
 * ChosenIcoImage checks the directory and returns a view into the caller's bytes, and DecodeIco
 * sends that view to the PNG decoder or to DecodeDibImage by its first eight bytes. The bitmap
 * path derives every section's offset from the header and checks the colour data against the input
 * before it allocates. It reads the colours first and applies the mask second, because the alpha
 * found in the colours decides whether the mask counts.
 */
#include "codecs/IcoDecoder.h"

#include <cstring>
#include <string>
#include <vector>

#include "codecs/CodecError.h"
#include "codecs/PictureSize.h"
#include "codecs/PngDecoder.h"

namespace vemlo {
namespace {

// Little-endian, with no bounds check: the caller must have made sure that the bytes exist.
uint16_t U16(std::span<const uint8_t> d, size_t at) {
  return uint16_t(d[at] | (d[at + 1] << 8));
}
uint32_t U32(std::span<const uint8_t> d, size_t at) {
  return uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) |
         (uint32_t(d[at + 3]) << 24);
}

[[noreturn]] void Damaged(const std::string& what) {
  throw ECodecError("Damaged icon file: " + what);
}

// The PNG decoder's checks and limits hold for an icon's PNG image too; its
// errors say that the PNG was inside an icon.
TBitmap DecodePngImage(std::span<const uint8_t> data) {
  try {
    return DecodePngWithAlpha(data, "icon");
  } catch (const ECodecError& e) {
    throw ECodecError(std::string("PNG image in icon file: ") + e.what());
  }
}

// A device-independent bitmap with its AND mask below the colour rows: the
// header's height counts both.
TBitmap DecodeDibImage(std::span<const uint8_t> d) {
  if (d.size() < 40) Damaged("image header cut short");
  const uint32_t headerSize = U32(d, 0);
  const int32_t width = int32_t(U32(d, 4));
  const int32_t doubleHeight = int32_t(U32(d, 8));
  const uint16_t bits = U16(d, 14);
  const uint32_t compression = U32(d, 16);
  uint32_t colours = U32(d, 32);
  if (headerSize < 40 || headerSize > d.size()) Damaged("bad image header size");
  if (compression != 0) Damaged("compressed image");
  if (width <= 0 || doubleHeight <= 0 || doubleHeight % 2 != 0) Damaged("bad image size");
  const int32_t height = doubleHeight / 2;
  CheckPictureSize("icon", width, height);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) Damaged("bad bit count");
  // A count of 0, or one beyond what the depth can index, means a full palette, 16 entries at 4
  // bits. A smaller count stands, and the colour rows then start sooner.
  if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = 1u << bits;
  if (bits > 8) colours = 0;
  const uint64_t paletteAt = headerSize;
  const uint64_t colourAt = paletteAt + uint64_t(colours) * 4;
  // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, stored in 16 bytes.
  const uint64_t colourStride = (uint64_t(width) * bits + 31) / 32 * 4;
  const uint64_t maskAt = colourAt + colourStride * uint64_t(height);
  const uint64_t maskStride = (uint64_t(width) + 31) / 32 * 4;
  const uint64_t end = maskAt + maskStride * uint64_t(height);
  // Some writers leave the mask out of 32-bit images, which carry alpha.
  const bool haveMask = end <= d.size();
  // maskAt is also where the colour rows end, so this one test covers the palette and the
  // unchecked colour reads below.
  if (maskAt > d.size()) Damaged("image data cut short");

  TBitmap out(width, height);
  bool anyAlpha = false;
  for (int32_t row = 0; row < height; ++row) {
    // Rows are stored bottom up, so output row 0 comes from the last stored row.
    const uint8_t* src = d.data() + colourAt + colourStride * uint64_t(height - 1 - row);
    TPixel* dst = out.RowPixels(row);
    for (int32_t x = 0; x < width; ++x) {
      TPixel p;
      if (bits == 32) {
        const uint8_t* s = src + size_t(x) * 4;
        p = PixelFromRGB(s[2], s[1], s[0]) | (TPixel(s[3]) << 24);
        anyAlpha |= s[3] != 0;
      } else if (bits == 24) {
        const uint8_t* s = src + size_t(x) * 3;
        p = PixelFromRGB(s[2], s[1], s[0]) | 0xFF000000u;
      } else {
        const unsigned perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const unsigned shift = 8 - bits - (unsigned(x) % perByte) * bits;
        const unsigned index = (src[size_t(x) / perByte] >> shift) & ((1u << bits) - 1);
        // An index past a shortened palette gives opaque black instead of reading colour rows as
        // palette entries.
        if (index < colours) {
          const uint8_t* c = d.data() + paletteAt + size_t(index) * 4;
          p = PixelFromRGB(c[2], c[1], c[0]) | 0xFF000000u;
        } else {
          p = 0xFF000000u;
        }
      }
      dst[x] = p;
    }
  }
  // A 32-bit image whose fourth bytes are all 0 counts as having no alpha, so the mask decides its
  // opacity.
  const bool useMask = haveMask && !(bits == 32 && anyAlpha);
  if (bits == 32 && !anyAlpha && !haveMask)  // no alpha and no mask: opaque
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) out.At(x, y) |= 0xFF000000u;
  if (useMask)
    for (int32_t row = 0; row < height; ++row) {
      const uint8_t* m = d.data() + maskAt + maskStride * uint64_t(height - 1 - row);
      for (int32_t x = 0; x < width; ++x) {
        const bool transparent = (m[x / 8] >> (7 - x % 8)) & 1;
        TPixel& p = out.At(x, row);
        p = transparent ? (p & 0xFFFFFFu) : (p | 0xFF000000u);
      }
    }
  return out;
}

}  // namespace

std::span<const uint8_t> ChosenIcoImage(std::span<const uint8_t> data) {
  if (data.size() < 6 || U16(data, 0) != 0 || U16(data, 2) != 1)
    throw ECodecError("Not an icon file");
  const unsigned count = U16(data, 4);
  if (count == 0) Damaged("no images");
  if (6 + size_t(count) * 16 > data.size()) Damaged("directory cut short");
  size_t best = 0;
  uint64_t bestPixels = 0;
  unsigned bestBits = 0;
  for (unsigned i = 0; i < count; ++i) {
    const size_t e = 6 + size_t(i) * 16;
    // A side of 0 stands for 256, which one byte cannot hold.
    const uint64_t w = data[e] ? data[e] : 256, h = data[e + 1] ? data[e + 1] : 256;
    const unsigned bits = U16(data, e + 6);
    // Strict comparisons keep the earliest entry on a full tie.
    if (i == 0 || w * h > bestPixels || (w * h == bestPixels && bits > bestBits)) {
      best = e;
      bestPixels = w * h;
      bestBits = bits;
    }
  }
  const uint64_t size = U32(data, best + 8), offset = U32(data, best + 12);
  // The offset is tested first so that the subtraction cannot wrap. The 8-byte minimum is what
  // lets DecodeIco compare a signature without a length check.
  if (offset > data.size() || size > data.size() - offset || size < 8)
    Damaged("image outside the file");
  return data.subspan(size_t(offset), size_t(size));
}

TBitmap DecodeIco(std::span<const uint8_t> data) {
  const auto image = ChosenIcoImage(data);
  static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::memcmp(image.data(), pngSignature, 8) == 0) return DecodePngImage(image);
  return DecodeDibImage(image);
}

}  // namespace vemlo

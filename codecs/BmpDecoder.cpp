#include "codecs/BmpDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "codecs/CodecError.h"
#include "codecs/PictureSize.h"

namespace vemlo {
namespace {

constexpr uint64_t FileHeaderSize = 14;

enum TCompression : uint32_t {
  BI_RGB = 0,
  BI_RLE8 = 1,
  BI_RLE4 = 2,
  BI_BITFIELDS = 3,
  BI_JPEG = 4,
  BI_PNG = 5,
  BI_ALPHABITFIELDS = 6,
};

[[noreturn]] void Fail(const std::string& what) {
  throw ECodecError(what);
}

std::string Hex(uint32_t value) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text += Digits[(value >> shift) & 15];
  return text;
}

// Little-endian fields. Every caller has checked that the bytes are there.
uint16_t Get16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// One colour channel of a 16- or 32-bit pixel, given by its mask.
class TChannel {
 public:
  TChannel(uint32_t mask, const char* name, int bitCount) : FMask(mask) {
    if (mask == 0) return;  // the channel is always 0
    if (bitCount < 32 && (mask >> bitCount) != 0) {
      Fail(std::string("BMP ") + name + " mask " + Hex(mask) + " does not fit in " +
           std::to_string(bitCount) + " bits per pixel");
    }
    FShift = std::countr_zero(mask);
    const uint32_t run = mask >> FShift;
    if ((run & (run + 1)) != 0) {
      Fail(std::string("BMP ") + name + " mask " + Hex(mask) + " is not one run of bits");
    }
    FBits = std::popcount(mask);
    // Value v of n bits becomes round(v * 255 / (2^n - 1)): 5-bit 31 is 255,
    // 5-bit 16 is 132. A table for up to 16 bits, arithmetic past that.
    if (FBits <= 16) {
      FTable.resize(size_t{1} << FBits);
      for (uint32_t v = 0; v < FTable.size(); ++v) FTable[v] = Scale(v);
    }
  }

  uint8_t operator()(uint32_t pixel) const {
    if (FMask == 0) return 0;
    const uint32_t v = (pixel & FMask) >> FShift;
    return FBits <= 16 ? FTable[v] : Scale(v);
  }

 private:
  uint8_t Scale(uint32_t v) const {
    const uint64_t max = (uint64_t{1} << FBits) - 1;
    return uint8_t((uint64_t{v} * 255 + max / 2) / max);
  }

  uint32_t FMask;
  int FShift = 0;
  int FBits = 0;
  std::vector<uint8_t> FTable;
};

struct TMasks {
  uint32_t Red, Green, Blue;
};

// What the headers say, checked against each other and the data.
struct TBmpLayout {
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  int BitCount = 0;
  uint32_t Compression = BI_RGB;
  TMasks Masks{};
  uint64_t PixelOffset = 0;
  // Palette: entries of 3 (core header) or 4 bytes, blue first.
  uint64_t PaletteOffset = 0;
  uint64_t PaletteEntrySize = 4;
  uint64_t PaletteCount = 0;
};

TBmpLayout ReadLayout(std::span<const uint8_t> data) {
  const uint8_t* d = data.data();
  const uint64_t size = data.size();
  if (size < 2 || d[0] != 'B' || d[1] != 'M') Fail("Not a BMP file: it does not start with \"BM\"");
  if (size < FileHeaderSize + 4) Fail("BMP file is cut short in its header");

  TBmpLayout layout;
  const uint64_t headerSize = Get32(d + 14);
  const bool core = headerSize == 12;
  switch (headerSize) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
      break;
    default:
      if (headerSize >= 16 && headerSize <= 64) {
        Fail("BMP header of " + std::to_string(headerSize) + " bytes (OS/2 2.x) is not supported");
      }
      Fail("BMP header size " + std::to_string(headerSize) + " is invalid");
  }
  if (size < FileHeaderSize + headerSize) Fail("BMP file is cut short in its header");

  int64_t width, height;
  uint32_t colorsUsed = 0;
  if (core) {
    width = Get16(d + 18);
    height = Get16(d + 20);
    layout.BitCount = Get16(d + 24);
    layout.PaletteEntrySize = 3;
  } else {
    width = int32_t(Get32(d + 18));
    height = int32_t(Get32(d + 22));
    layout.BitCount = Get16(d + 28);
    layout.Compression = Get32(d + 30);
    colorsUsed = Get32(d + 46);
  }
  if (height < 0) {
    layout.TopDown = true;
    height = -height;  // int64_t: even INT32_MIN turns positive
  }
  CheckPictureSize("BMP", width, height, TEmptyPicture::Allowed);
  layout.Width = int(width);
  layout.Height = int(height);

  const int bits = layout.BitCount;
  const std::string bitsText = std::to_string(bits) + " bits per pixel";
  const auto checkBits = [&](std::initializer_list<int> allowed, const char* with) {
    if (std::find(allowed.begin(), allowed.end(), bits) == allowed.end()) {
      Fail("BMP with " + bitsText + " is invalid" + with);
    }
  };
  uint64_t masksAfterHeader = 0;
  switch (layout.Compression) {
    case BI_RGB:
      if (core) {
        checkBits({1, 2, 4, 8, 24}, "");
      } else {
        checkBits({1, 2, 4, 8, 16, 24, 32}, "");
      }
      break;
    case BI_RLE8:
      checkBits({8}, " for RLE8 compression");
      break;
    case BI_RLE4:
      checkBits({4}, " for RLE4 compression");
      break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
      checkBits({16, 32}, " for colour masks");
      // The 40-byte header has no room for the masks; they follow it.
      if (headerSize == 40) masksAfterHeader = layout.Compression == BI_BITFIELDS ? 12 : 16;
      break;
    case BI_JPEG:
      Fail("BMP with an embedded JPEG picture is not supported");
    case BI_PNG:
      Fail("BMP with an embedded PNG picture is not supported");
    default:
      Fail("BMP compression " + std::to_string(layout.Compression) + " is not supported");
  }

  const uint64_t headersEnd = FileHeaderSize + headerSize + masksAfterHeader;
  if (size < headersEnd) Fail("BMP file is cut short in its colour masks");
  if (bits == 16) layout.Masks = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32) layout.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
  if (layout.Compression == BI_BITFIELDS || layout.Compression == BI_ALPHABITFIELDS) {
    // In the 40-byte header's case they start right after it, at the same
    // place as in the larger headers.
    const uint8_t* m = d + FileHeaderSize + 40;
    layout.Masks = {Get32(m), Get32(m + 4), Get32(m + 8)};
  }

  layout.PixelOffset = Get32(d + 10);
  if (layout.PixelOffset < headersEnd) {
    Fail("BMP pixel data offset " + std::to_string(layout.PixelOffset) +
         " lies inside the headers, which end at " + std::to_string(headersEnd));
  }
  if (layout.PixelOffset > size) {
    Fail("BMP pixel data offset " + std::to_string(layout.PixelOffset) +
         " lies past the end of the file (" + std::to_string(size) + " bytes)");
  }

  if (bits <= 8) {
    const uint64_t most = uint64_t{1} << bits;
    if (colorsUsed > most) {
      Fail("BMP palette of " + std::to_string(colorsUsed) + " colours is too large for " +
           bitsText);
    }
    layout.PaletteOffset = headersEnd;
    const uint64_t room = (layout.PixelOffset - headersEnd) / layout.PaletteEntrySize;
    layout.PaletteCount = std::min(colorsUsed != 0 ? uint64_t{colorsUsed} : most, room);
  }
  return layout;
}

// Palette of 256 entries; those the file does not give are black.
std::array<TPixel, 256> ReadPalette(std::span<const uint8_t> data, const TBmpLayout& layout) {
  std::array<TPixel, 256> palette{};
  const uint8_t* p = data.data() + layout.PaletteOffset;
  for (uint64_t i = 0; i < layout.PaletteCount; ++i, p += layout.PaletteEntrySize) {
    palette[i] = PixelFromRGB(p[2], p[1], p[0]);
  }
  return palette;
}

int OutputRow(const TBmpLayout& layout, int64_t storedRow) {
  return int(layout.TopDown ? storedRow : layout.Height - 1 - storedRow);
}

// Bytes of one stored row of uncompressed pixels, padded to 4 bytes.
uint64_t Stride(const TBmpLayout& layout) {
  return (uint64_t(layout.Width) * uint64_t(layout.BitCount) + 31) / 32 * 4;
}

// Uncompressed rows are all there, before anything is allocated for them.
void CheckUncompressedData(std::span<const uint8_t> data, const TBmpLayout& layout) {
  const uint64_t needed = Stride(layout) * uint64_t(layout.Height);
  const uint64_t present = data.size() - layout.PixelOffset;
  if (present < needed) {
    Fail("BMP pixel data is cut short: " + std::to_string(needed) + " bytes needed, " +
         std::to_string(present) + " present");
  }
}

void DecodeUncompressed(std::span<const uint8_t> data, const TBmpLayout& layout, TBitmap& bitmap) {
  const int bits = layout.BitCount;
  const uint64_t width = uint64_t(layout.Width);
  const uint64_t stride = Stride(layout);

  const std::array<TPixel, 256> palette = ReadPalette(data, layout);
  const TChannel red(layout.Masks.Red, "red", bits);
  const TChannel green(layout.Masks.Green, "green", bits);
  const TChannel blue(layout.Masks.Blue, "blue", bits);

  for (int64_t r = 0; r < layout.Height; ++r) {
    const uint8_t* in = data.data() + layout.PixelOffset + uint64_t(r) * stride;
    TPixel* out = bitmap.RowPixels(OutputRow(layout, r));
    switch (bits) {
      case 1:
      case 2:
      case 4:
      case 8: {
        const unsigned perByte = 8 / unsigned(bits);
        const unsigned valueMask = (1u << bits) - 1;
        for (uint64_t x = 0; x < width; ++x) {
          const unsigned shift = 8 - unsigned(bits) * (unsigned(x % perByte) + 1);
          out[x] = palette[(in[x / perByte] >> shift) & valueMask];
        }
        break;
      }
      case 16:
        for (uint64_t x = 0; x < width; ++x) {
          const uint32_t v = Get16(in + 2 * x);
          out[x] = PixelFromRGB(red(v), green(v), blue(v));
        }
        break;
      case 24:
        for (uint64_t x = 0; x < width; ++x, in += 3) out[x] = PixelFromRGB(in[2], in[1], in[0]);
        break;
      case 32:
        for (uint64_t x = 0; x < width; ++x) {
          const uint32_t v = Get32(in + 4 * x);
          out[x] = PixelFromRGB(red(v), green(v), blue(v));
        }
        break;
    }
  }
}

// RLE8 and RLE4: pairs of (count, value) for runs, and escapes (0, n) for end
// of line (0), end of bitmap (1), a delta move (2, then dx and dy) and n >= 3
// literal pixels, padded to an even number of bytes. Rows count from the
// first stored row, as for uncompressed data.
//
// Walks the whole stream, raising ECodecError where it is damaged, and hands
// every pixel it sets to paint(storedRow, x, paletteIndex); x may lie past
// the right edge. Walking once with a paint that does nothing checks the data
// before the picture is allocated.
template <typename TPaint>
void WalkRle(std::span<const uint8_t> data, const TBmpLayout& layout, const TPaint& paint) {
  const bool rle4 = layout.Compression == BI_RLE4;
  const uint8_t* d = data.data() + layout.PixelOffset;
  const uint64_t size = data.size() - layout.PixelOffset;
  const int64_t height = layout.Height;
  uint64_t pos = 0;
  int64_t x = 0;
  int64_t y = 0;

  const auto checkRow = [&] {
    if (y >= height) Fail("BMP RLE data runs past the last row");
  };

  for (;;) {
    if (size - pos < 2) {
      // Data that ends after the last row is complete without the end of
      // bitmap escape; some writers leave it out.
      if (y >= height) return;
      Fail("BMP RLE data is cut short at stored row " + std::to_string(y));
    }
    const unsigned count = d[pos];
    const unsigned value = d[pos + 1];
    pos += 2;
    if (count > 0) {
      checkRow();
      for (unsigned i = 0; i < count; ++i, ++x) {
        paint(y, x, !rle4 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
      }
      continue;
    }
    switch (value) {
      case 0:  // end of line
        checkRow();
        x = 0;
        ++y;
        break;
      case 1:  // end of bitmap
        return;
      case 2:  // delta
        if (size - pos < 2) Fail("BMP RLE data is cut short in a delta escape");
        x += d[pos];
        y += d[pos + 1];
        pos += 2;
        if (y > height) {
          Fail("BMP RLE delta moves past the last row, to stored row " + std::to_string(y));
        }
        break;
      default: {  // literal pixels
        const unsigned count = value;
        const uint64_t bytes = rle4 ? (count + 1) / 2 : count;
        if (size - pos < bytes) Fail("BMP RLE data is cut short in a run of literal pixels");
        checkRow();
        const uint8_t* in = d + pos;
        for (unsigned i = 0; i < count; ++i, ++x) {
          paint(y, x, !rle4 ? in[i] : (i % 2 == 0 ? in[i / 2] >> 4 : in[i / 2] & 15));
        }
        // Literal runs are padded to a 16-bit boundary; a missing pad byte
        // at the very end of the data is not worth refusing the picture for.
        pos = std::min(size, pos + bytes + (bytes & 1));
        break;
      }
    }
  }
}

void CheckRleData(std::span<const uint8_t> data, const TBmpLayout& layout) {
  WalkRle(data, layout, [](int64_t, int64_t, unsigned) {});
  // Runs of 255 pixels in 2 bytes are the densest the stream can be.
  const uint64_t streamBytes = data.size() - layout.PixelOffset;
  const uint64_t most = streamBytes / 2 * 255;
  if (uint64_t(layout.Width) * uint64_t(layout.Height) > most) {
    Fail("BMP picture size " + std::to_string(layout.Width) + " x " +
         std::to_string(layout.Height) + " is more than the file can hold: its " +
         std::to_string(streamBytes) + " bytes of RLE data can set at most " +
         std::to_string(most) + " pixels");
  }
}

void DecodeRle(std::span<const uint8_t> data, const TBmpLayout& layout, TBitmap& bitmap) {
  const std::array<TPixel, 256> palette = ReadPalette(data, layout);
  const int64_t width = layout.Width;
  // Pixels past the end of a row are dropped, however x got there:
  // ImageMagick, for one, encodes rows with their padding, so that a row of
  // 21 pixels gets 24.
  WalkRle(data, layout, [&](int64_t storedRow, int64_t x, unsigned index) {
    if (x < width) bitmap.RowPixels(OutputRow(layout, storedRow))[x] = palette[index];
  });
}

}  // namespace

TBitmap DecodeBmp(std::span<const uint8_t> data) {
  const TBmpLayout layout = ReadLayout(data);
  const bool rle = layout.Compression == BI_RLE8 || layout.Compression == BI_RLE4;
  // The pixel data is checked whole before the picture is allocated, so that
  // a small damaged file never costs a picture's worth of memory.
  if (rle) {
    CheckRleData(data, layout);
  } else {
    CheckUncompressedData(data, layout);
  }
  TBitmap bitmap(layout.Width, layout.Height);
  if (rle) {
    DecodeRle(data, layout, bitmap);
  } else {
    DecodeUncompressed(data, layout, bitmap);
  }
  return bitmap;
}

}  // namespace vemlo

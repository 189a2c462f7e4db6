/*
 * Finds a picture's size from its header without decoding pixels, and for JPEG also the memory
 * libjpeg needs for coefficients. ReadPictureHeader goes through the codec table to the reader for
 * a format. The byte helpers do not check bounds, so each reader tests the data's length before
 * using them. Data that a reader cannot make sense of gives nullopt rather than an exception.
 */
#include "codecs/PictureHeader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codecs/CodecError.h"
#include "codecs/IcoDecoder.h"
#include "codecs/PictureCodecs.h"

namespace vemlo {
namespace {

uint32_t BigEndian16(std::span<const uint8_t> d, size_t at) {
  return uint32_t(d[at] << 8 | d[at + 1]);
}

// The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit in
// an int.
uint32_t BigEndian32(std::span<const uint8_t> d, size_t at) {
  return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

uint32_t LittleEndian16(std::span<const uint8_t> d, size_t at) {
  return uint32_t(d[at] | d[at + 1] << 8);
}

uint32_t LittleEndian32(std::span<const uint8_t> d, size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
         uint32_t(d[at + 3]) << 24;
}

// 0xC4, 0xC8 and 0xCC lie in the same range but are not frames: Huffman tables, a reserved code
// and arithmetic conditioning.
bool IsStartOfFrame(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressive(uint8_t marker) {
  return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// step must not be 0; RoundUp(13, 2) is 14.
uint64_t RoundUp(uint64_t n, uint64_t step) {
  return (n + step - 1) / step * step;
}

// The coefficient buffer of a frame, from its segment after the length
// (precision, height, width, components, then three bytes a component), as
// libjpeg sizes it: each component's blocks, padded to whole sampling units.
uint64_t CoefficientBytes(std::span<const uint8_t> segment, int64_t width, int64_t height) {
  // ReadJpegHeader passes at least 6 bytes, so this index is valid; the component triples still
  // need the check below.
  const unsigned components = segment[5];
  if (segment.size() < 6 + size_t(components) * 3) return 0;
  unsigned hMax = 1, vMax = 1;
  for (unsigned c = 0; c < components; ++c) {
    hMax = std::max(hMax, unsigned(segment[7 + c * 3] >> 4));
    vMax = std::max(vMax, unsigned(segment[7 + c * 3] & 15));
  }
  uint64_t bytes = 0;
  for (unsigned c = 0; c < components; ++c) {
    // A sampling factor of 0 in a damaged file counts as 1, which keeps RoundUp from dividing by
    // zero.
    const unsigned h = std::max(1u, unsigned(segment[7 + c * 3] >> 4));
    const unsigned v = std::max(1u, unsigned(segment[7 + c * 3] & 15));
    // For width 100 and hMax 2, a component with h = 2 needs 215 / 16 = 13 blocks, padded to 14;
    // one with h = 1 needs 115 / 16 = 7.
    const uint64_t across = RoundUp((uint64_t(width) * h + 8 * hMax - 1) / (8 * hMax), h);
    const uint64_t down = RoundUp((uint64_t(height) * v + 8 * vMax - 1) / (8 * vMax), v);
    // A block holds 64 coefficients of two bytes each.
    bytes += across * down * 64 * 2;
  }
  return bytes;
}

}  // namespace

std::optional<TPictureHeader> ReadPngHeader(std::span<const uint8_t> data) {
  static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 24 bytes reach to the end of the height: signature 8, chunk length 4, "IHDR" 4, width 4,
  // height 4.
  if (data.size() < 24 || std::memcmp(data.data(), Signature, 8) != 0 ||
      std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  return TPictureHeader{BigEndian32(data, 16), BigEndian32(data, 20), 0};
}

std::optional<TPictureHeader> ReadJpegHeader(std::span<const uint8_t> data) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
  std::optional<TPictureHeader> frame;
  bool progressive = false;
  unsigned frameComponents = 0;
  size_t at = 2;
  for (;;) {
    // Like libjpeg: pass over anything up to the next 0xFF, then fill bytes;
    // 0xFF 0x00 is no marker.
    while (at < data.size() && data[at] != 0xFF) ++at;
    while (at < data.size() && data[at] == 0xFF) ++at;
    if (at >= data.size()) break;
    const uint8_t marker = data[at++];
    // These carry no length field, so the search resumes right after the marker byte.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD8 || marker == 0xD9 || at + 2 > data.size()) break;
    const size_t length = BigEndian16(data, at);
    // The length counts its own two bytes, so less than 2 is invalid; a segment running past the
    // data ends the walk with whatever frame was found.
    if (length < 2 || at + length > data.size()) break;
    const std::span<const uint8_t> segment = data.subspan(at, length);
    // Length 8 makes the component count at index 7 readable. The height is stored before the
    // width.
    if (IsStartOfFrame(marker) && !frame && length >= 8) {
      frame = TPictureHeader{BigEndian16(segment, 5), BigEndian16(segment, 3), 0};
      frameComponents = segment[7];
      progressive = IsProgressive(marker);
      frame->DecoderBytes = CoefficientBytes(segment.subspan(2), frame->Width, frame->Height);
    } else if (marker == 0xDA && frame) {
      // One scan with every component needs no coefficient buffer.
      if (!progressive && length >= 3 && segment[2] == frameComponents) frame->DecoderBytes = 0;
      // Stopping at the first scan avoids walking through entropy-coded data.
      return frame;
    }
    at += length;
  }
  return frame;  // no scan seen: counted as if it came in several
}

std::optional<TPictureHeader> ReadBmpHeader(std::span<const uint8_t> data) {
  if (data.size() < 26 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  const uint32_t headerSize = LittleEndian32(data, 14);
  if (headerSize == 12)
    return TPictureHeader{LittleEndian16(data, 18), LittleEndian16(data, 20), 0};
  // Both sides are signed, and a negative height marks rows stored top-down. Widening to 64 bits
  // first lets llabs take -2^31.
  const int64_t width = int32_t(LittleEndian32(data, 18));
  const int64_t height = int32_t(LittleEndian32(data, 22));
  return TPictureHeader{std::llabs(width), std::llabs(height), 0};
}

std::optional<TPictureHeader> ReadIcoHeader(std::span<const uint8_t> data) {
  std::span<const uint8_t> image;
  try {
    image = ChosenIcoImage(data);
  } catch (const ECodecError&) {
    return std::nullopt;  // the decoder says what is wrong
  }
  // An icon image may be a whole PNG file; otherwise it starts with a bitmap header, without the
  // BMP file header.
  if (const auto png = ReadPngHeader(image)) return png;
  if (image.size() < 12) return std::nullopt;
  // A bitmap's height counts its colour rows and its mask.
  const int64_t width = int32_t(LittleEndian32(image, 4));
  // A stored height of 64 means a 32-row icon.
  const int64_t height = int32_t(LittleEndian32(image, 8)) / 2;
  return TPictureHeader{std::llabs(width), std::llabs(height), 0};
}

std::optional<TPictureHeader> ReadPictureHeader(TPictureFormat format,
                                                std::span<const uint8_t> data) {
  const TPictureCodec& codec = PictureCodecOf(format);
  // Metafiles have no header reader in the table, so they give nullopt here.
  return codec.ReadHeader ? codec.ReadHeader(data) : std::nullopt;
}

}  // namespace vemlo

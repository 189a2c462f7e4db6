/*
 * Walks the JPEG's segments from the start and returns the first EXIF payload as a view into the
 * caller's bytes, or an empty span.
 */
#include "codecs/ExifSegment.h"

#include <cstring>

namespace vemlo {
namespace {

constexpr uint8_t ExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

}  // namespace

std::span<const uint8_t> JpegExifSegment(std::span<const uint8_t> jpeg) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return {};
  size_t at = 2;
  for (;;) {
    while (at < jpeg.size() && jpeg[at] != 0xFF) ++at;
    while (at < jpeg.size() && jpeg[at] == 0xFF) ++at;
    if (at >= jpeg.size()) return {};
    const uint8_t marker = jpeg[at++];
    // These markers stand alone, with no length field to skip.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || jpeg.size() - at < 2) return {};
    // The length counts its own two bytes: 10 means 8 of payload, and adding it to at reaches the
    // next marker.
    const size_t length = size_t(jpeg[at]) << 8 | jpeg[at + 1];
    if (length < 2 || jpeg.size() - at < length) return {};
    const std::span<const uint8_t> payload = jpeg.subspan(at + 2, length - 2);
    if (marker == 0xE1 && payload.size() >= sizeof ExifHeader &&
        std::memcmp(payload.data(), ExifHeader, sizeof ExifHeader) == 0) {
      return payload;
    }
    at += length;
  }
}

}  // namespace vemlo

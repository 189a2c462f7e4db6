#pragma once

// JPEG files with an EXIF segment that holds a DateTimeOriginal, written by
// hand: "Exif", a big-endian TIFF header, IFD0 pointing at the EXIF IFD,
// and that IFD's one entry pointing at the text.

#include <cstdint>
#include <string>
#include <vector>

namespace vemlo::test {

// The APP1 segment, marker and length included, with text (the zero that
// ends it is added) as the DateTimeOriginal.
inline std::vector<uint8_t> ExifDateSegment(const std::string& text) {
  std::vector<uint8_t> p = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8};
  const auto put16 = [&](uint32_t v) {
    p.push_back(uint8_t(v >> 8));
    p.push_back(uint8_t(v));
  };
  const auto put32 = [&](uint32_t v) {
    put16(v >> 16);
    put16(v & 0xFFFF);
  };
  // Offsets count from the TIFF header: IFD0 at 8, the EXIF IFD at 26, the
  // text at 44.
  put16(1);
  put16(0x8769), put16(4), put32(1), put32(26);
  put32(0);
  put16(1);
  put16(0x9003), put16(2), put32(uint32_t(text.size() + 1)), put32(44);
  put32(0);
  for (const char c : text) p.push_back(uint8_t(c));
  p.push_back(0);
  const size_t length = p.size() + 2;
  std::vector<uint8_t> segment = {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
  for (const uint8_t b : p) segment.push_back(b);
  return segment;
}

// jpeg with segment put in right after its start marker.
inline std::vector<uint8_t> WithSegment(const std::vector<uint8_t>& jpeg,
                                        const std::vector<uint8_t>& segment) {
  std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  for (const uint8_t b : segment) out.push_back(b);
  for (size_t i = 2; i < jpeg.size(); ++i) out.push_back(jpeg[i]);
  return out;
}

}  // namespace vemlo::test

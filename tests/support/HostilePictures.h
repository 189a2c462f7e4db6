#pragma once

// Small picture files whose headers claim far more pixels than their data
// holds, as an audit of the slideshow found them: each would decode (or
// start to) into hundreds of megabytes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vemlo::test {

using TBytes = std::vector<uint8_t>;

inline void PutBigEndian16(TBytes& out, unsigned v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
inline void PutLittleEndian16(TBytes& out, unsigned v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void PutLittleEndian32(TBytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
inline void Append(TBytes& out, std::initializer_list<uint8_t> bytes) {
  // Byte by byte: GCC 12's -Warray-bounds misreads a range insert into a
  // vector of one byte.
  for (uint8_t b : bytes) out.push_back(b);
}

// A JPEG segment: marker, length, payload.
inline void PutSegment(TBytes& out, uint8_t marker, const TBytes& payload) {
  Append(out, {0xFF, marker});
  PutBigEndian16(out, unsigned(payload.size() + 2));
  out.insert(out.end(), payload.begin(), payload.end());
}

// One frame component: id, sampling factors (h << 4 | v), table.
struct TJpegComponent {
  uint8_t Id, Sampling;
};

// A JPEG with frame marker sof (0xC0 baseline, 0xC2 progressive), the given
// size and components, and a first scan over scanComponents of them; one
// grey block of data, then the end marker. libjpeg decodes the rest as grey
// after a warning.
inline TBytes Jpeg(uint8_t sof, unsigned width, unsigned height,
                   std::initializer_list<TJpegComponent> components, unsigned scanComponents) {
  TBytes out = {0xFF, 0xD8};
  TBytes table = {0};
  table.insert(table.end(), 64, 1);
  PutSegment(out, 0xDB, table);
  TBytes frame = {8};
  PutBigEndian16(frame, height);
  PutBigEndian16(frame, width);
  frame.push_back(uint8_t(components.size()));
  for (const TJpegComponent& c : components) Append(frame, {c.Id, c.Sampling, 0});
  PutSegment(out, sof, frame);
  // One code of one bit for each table: DC difference 0, AC end of block.
  for (uint8_t tableClass : {0x00, 0x10}) {
    TBytes huffman = {tableClass, 1};
    huffman.insert(huffman.end(), 15, 0);
    huffman.push_back(0);
    PutSegment(out, 0xC4, huffman);
  }
  TBytes scan = {uint8_t(scanComponents)};
  for (unsigned i = 0; i < scanComponents; ++i) Append(scan, {components.begin()[i].Id, 0x00});
  Append(scan, {0, uint8_t(sof == 0xC2 ? 0 : 63), 0});
  PutSegment(out, 0xDA, scan);
  Append(out, {0x3F, 0xFF, 0xD9});
  return out;
}

// 141 bytes claiming 11500 x 11500 grey pixels.
inline TBytes HugeGreyJpeg() {
  return Jpeg(0xC0, 11500, 11500, {{1, 0x11}}, 1);
}

// A BMP file: header for width x height at bits per pixel with compression,
// then data (palette and pixels) as given.
inline TBytes Bmp(int32_t width, int32_t height, unsigned bits, unsigned compression,
                  const TBytes& palette, const TBytes& pixels) {
  TBytes out = {'B', 'M'};
  const uint32_t offset = uint32_t(14 + 40 + palette.size());
  PutLittleEndian32(out, uint32_t(offset + pixels.size()));
  PutLittleEndian32(out, 0);
  PutLittleEndian32(out, offset);
  PutLittleEndian32(out, 40);
  PutLittleEndian32(out, uint32_t(width));
  PutLittleEndian32(out, uint32_t(height));
  PutLittleEndian16(out, 1);
  PutLittleEndian16(out, bits);
  PutLittleEndian32(out, compression);
  PutLittleEndian32(out, uint32_t(pixels.size()));
  for (int i = 0; i < 4; ++i) PutLittleEndian32(out, 0);
  out.insert(out.end(), palette.begin(), palette.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// About 1 KB of RLE8 data claiming 11500 x 11500: a few runs, then the end
// of the bitmap; the decoder leaves the rest black.
inline TBytes HugeRleBmp() {
  TBytes palette(256 * 4, 0);
  TBytes runs;
  for (int i = 0; i < 8; ++i) Append(runs, {5, 1});
  Append(runs, {0, 1});
  return Bmp(11500, 11500, 8, 1, palette, runs);
}

// 118 bytes claiming 11400 x 11400 pixels of 24 bits that are not there.
inline TBytes HugeBmpWithoutPixels() {
  return Bmp(11400, 11400, 24, 0, {}, TBytes(64, 0));
}

// An icon file with one image (bitmap or PNG data) at offset 22.
inline TBytes Icon(const TBytes& image) {
  TBytes out;
  PutLittleEndian16(out, 0);
  PutLittleEndian16(out, 1);
  PutLittleEndian16(out, 1);
  Append(out, {0, 0, 0, 0});  // 256 x 256 by the directory
  PutLittleEndian16(out, 1);
  PutLittleEndian16(out, 32);
  PutLittleEndian32(out, uint32_t(image.size()));
  PutLittleEndian32(out, 22);
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

// An icon whose PNG image's header claims width x height; its data is cut
// short after the header.
inline TBytes IconWithPngOf(uint32_t width, uint32_t height) {
  TBytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) png.push_back(uint8_t(v >> (8 * i)));
  Append(png, {8, 0, 0, 0, 0, 0, 0, 0, 0});  // grey, 8 bits; a wrong CRC
  return Icon(png);
}

// An icon whose bitmap image's header claims width x height (the header's
// height counts the mask too: twice that).
inline TBytes IconWithBitmapOf(int32_t width, int32_t height) {
  TBytes dib;
  PutLittleEndian32(dib, 40);
  PutLittleEndian32(dib, uint32_t(width));
  PutLittleEndian32(dib, uint32_t(height * 2));
  PutLittleEndian16(dib, 1);
  PutLittleEndian16(dib, 32);
  dib.insert(dib.end(), 24, 0);
  return Icon(dib);
}

}  // namespace vemlo::test

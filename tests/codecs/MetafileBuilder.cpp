/*
 * Assembles EMF and WMF files in memory so that a test can play them or spoil chosen fields. Each
 * constructor writes the file header with its totals left at zero, Record appends a record and
 * notes where it begins, and Finish adds the end-of-file record and fills in the totals, so it is
 * called once and last. The free functions make the larger record bodies; offsets inside those
 * count from the start of the record, eight bytes before the body.
 */
#include "tests/codecs/MetafileBuilder.h"

namespace vemlo::test {

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

namespace {
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}
// Pads by the size of the whole buffer, which suits records because each EMF record starts at a
// multiple of four.
void Pad4(std::vector<uint8_t>& out) {
  while (out.size() % 4) out.push_back(0);
}
}  // namespace

// Needs at least one row, since the first one gives the width. Each pixel is stored as blue,
// green, red, so a row of two takes 6 bytes and 2 of padding.
TDib MakeDib24(const std::vector<std::vector<uint32_t>>& rowsFromTop) {
  TDib dib;
  const int height = int(rowsFromTop.size()), width = int(rowsFromTop[0].size());
  for (uint32_t v : {40u, uint32_t(width), uint32_t(height)}) PutU32(dib.Info, v);
  PutU16(dib.Info, 1);
  PutU16(dib.Info, 24);
  for (int i = 0; i < 6; ++i) PutU32(dib.Info, 0);
  for (auto row = rowsFromTop.rbegin(); row != rowsFromTop.rend(); ++row) {
    for (uint32_t p : *row) {
      dib.Bits.push_back(uint8_t(p)), dib.Bits.push_back(uint8_t(p >> 8)),
          dib.Bits.push_back(uint8_t(p >> 16));
    }
    Pad4(dib.Bits);
  }
  return dib;
}

// These fields come to 88 bytes, with the byte count at offset 48 and the record count at 52,
// where Finish writes them. The frame is in hundredths of a millimetre: 96 pixels give 2540.
TEmfBuilder::TEmfBuilder(int width, int height) {
  // The header counts as a record, so the first one added has index 1.
  FOffsets.push_back(0);
  std::vector<uint8_t>& b = FBytes;
  PutU32(b, 1);
  PutU32(b, 88);
  for (int v : {0, 0, width - 1, height - 1}) PutU32(b, uint32_t(v));                  // bounds
  for (int v : {0, 0, width * 2540 / 96, height * 2540 / 96}) PutU32(b, uint32_t(v));  // frame
  PutU32(b, 0x464D4520);
  PutU32(b, 0x10000);
  PutU32(b, 0);   // bytes, set by Finish
  PutU32(b, 0);   // records, set by Finish
  PutU16(b, 16);  // handles
  PutU16(b, 0);
  for (int i = 0; i < 3; ++i) PutU32(b, 0);  // description, palette
  // 960 pixels across 254 millimetres make 96 pixels per inch.
  for (int v : {960, 960, 254, 254}) PutU32(b, uint32_t(v));
}

TEmfBuilder& TEmfBuilder::Record(uint32_t type, std::initializer_list<uint32_t> fields) {
  std::vector<uint8_t> body;
  for (uint32_t f : fields) PutU32(body, f);
  return Record(type, body);
}

TEmfBuilder& TEmfBuilder::Record(uint32_t type, const std::vector<uint8_t>& body) {
  FOffsets.push_back(FBytes.size());
  PutU32(FBytes, type);
  // The size covers type, size and padding: a body of 5 bytes gives 8 + 8 = 16.
  PutU32(FBytes, uint32_t(8 + (body.size() + 3) / 4 * 4));
  FBytes.insert(FBytes.end(), body.begin(), body.end());
  Pad4(FBytes);
  return *this;
}

std::vector<uint8_t> TEmfBuilder::Finish() {
  // Added before the totals are taken, so that they include it. Its last field repeats its own
  // size, 20 bytes.
  Record(14, {0, 16, 20});
  SetU32(FBytes, 48, uint32_t(FBytes.size()));
  SetU32(FBytes, 52, uint32_t(FOffsets.size()));
  return FBytes;
}

TWmfBuilder::TWmfBuilder(int16_t left, int16_t top, int16_t right, int16_t bottom,
                         uint16_t unitsPerInch) {
  PutU32(FBytes, 0x9AC6CDD7);
  PutU16(FBytes, 0);
  for (int v : {left, top, right, bottom}) PutU16(FBytes, uint16_t(v));
  PutU16(FBytes, unitsPerInch);
  PutU32(FBytes, 0);
  uint16_t sum = 0;
  // The checksum is the XOR of the ten 16-bit words before it, so those must be final by now.
  for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(FBytes[i] | FBytes[i + 1] << 8);
  PutU16(FBytes, sum);
  FHeader = FBytes.size();
  PutStandardHeader();
}

TWmfBuilder::TWmfBuilder() {
  PutStandardHeader();
}

void TWmfBuilder::PutStandardHeader() {
  PutU16(FBytes, 1);
  PutU16(FBytes, 9);
  PutU16(FBytes, 0x300);
  PutU32(FBytes, 0);   // size in words, set by Finish
  PutU16(FBytes, 16);  // objects
  PutU32(FBytes, 0);
  PutU16(FBytes, 0);
}

TWmfBuilder& TWmfBuilder::Record(uint16_t function, std::initializer_list<int> params) {
  std::vector<uint8_t> body;
  for (int p : params) PutU16(body, uint16_t(p));
  return Record(function, body);
}

// Only records go into FOffsets here, not the headers, so index 0 is the first record added. Sizes
// count 16-bit words, three of them for size and function: four parameters give 7.
TWmfBuilder& TWmfBuilder::Record(uint16_t function, const std::vector<uint8_t>& body) {
  FOffsets.push_back(FBytes.size());
  PutU32(FBytes, uint32_t(3 + (body.size() + 1) / 2));
  PutU16(FBytes, function);
  FBytes.insert(FBytes.end(), body.begin(), body.end());
  if (FBytes.size() % 2) FBytes.push_back(0);
  return *this;
}

std::vector<uint8_t> TWmfBuilder::Finish() {
  Record(0, {});
  // The size leaves out the placeable header, so it is counted from FHeader, which is 22 with one
  // and 0 without.
  SetU32(FBytes, FHeader + 6, uint32_t((FBytes.size() - FHeader) / 2));
  return FBytes;
}

std::vector<uint8_t> Polygon16Body(std::initializer_list<std::vector<int>> polygons) {
  std::vector<uint8_t> body(16, 0);  // bounds
  uint32_t total = 0;
  for (const auto& p : polygons) total += uint32_t(p.size() / 2);
  PutU32(body, uint32_t(polygons.size()));
  PutU32(body, total);
  // Every count precedes the first point: two squares give 2, 8, 4, 4 and then their eight points.
  for (const auto& p : polygons) PutU32(body, uint32_t(p.size() / 2));
  for (const auto& p : polygons)
    for (int v : p) PutU16(body, uint16_t(v));
  return body;
}

std::vector<uint8_t> StretchDIBitsBody(int x, int y, int w, int h, const TDib& dib) {
  std::vector<uint8_t> body(16, 0);  // bounds
  const int dibWidth = int(dib.Info[4] | dib.Info[5] << 8),
            dibHeight = int(dib.Info[8] | dib.Info[9] << 8);
  for (int v : {x, y, 0, 0, dibWidth, dibHeight}) PutU32(body, uint32_t(v));
  // Type and size take 8 bytes and the fixed fields 72, so with a 40-byte info header the pixels
  // start at 120.
  const uint32_t offBmi = 8 + 72, offBits = offBmi + uint32_t(dib.Info.size());
  for (uint32_t v :
       {offBmi, uint32_t(dib.Info.size()), offBits, uint32_t(dib.Bits.size()), 0u, 0xCC0020u})
    PutU32(body, v);
  PutU32(body, uint32_t(w));
  PutU32(body, uint32_t(h));
  body.insert(body.end(), dib.Info.begin(), dib.Info.end());
  body.insert(body.end(), dib.Bits.begin(), dib.Bits.end());
  return body;
}

std::vector<uint8_t> FontBody(uint32_t slot, int height, std::u16string_view face) {
  std::vector<uint8_t> body;
  PutU32(body, slot);
  for (int v : {height, 0, 0, 0, 400}) PutU32(body, uint32_t(v));
  for (int i = 0; i < 8; ++i) body.push_back(0);
  // The name fills exactly 32 units: zeros follow a shorter one, and a longer one is cut.
  for (size_t i = 0; i < 32; ++i) PutU16(body, i < face.size() ? face[i] : 0);
  return body;
}

std::vector<uint8_t> TextBody(int x, int y, std::u16string_view text) {
  std::vector<uint8_t> body(16, 0);  // bounds
  PutU32(body, 1);                   // graphics mode
  PutU32(body, 0), PutU32(body, 0);  // scales
  PutU32(body, uint32_t(x)), PutU32(body, uint32_t(y));
  PutU32(body, uint32_t(text.size()));
  PutU32(body, 8 + 68);  // the string right after the fixed fields
  PutU32(body, 0);       // options
  for (int i = 0; i < 4; ++i) PutU32(body, 0);
  PutU32(body, 0);  // no advances
  for (char16_t c : text) PutU16(body, c);
  return body;
}

}  // namespace vemlo::test

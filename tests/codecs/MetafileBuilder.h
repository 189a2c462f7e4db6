#pragma once

// Builds EMF and WMF files record by record, for the cases and damage the
// metafile tests need. All fields are little-endian.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vemlo::test {

void PutU16(std::vector<uint8_t>& out, uint32_t value);
void PutU32(std::vector<uint8_t>& out, uint32_t value);

// A 24-bit bottom-up DIB (40-byte info header, no palette); pixels are
// 0xRRGGBB, rows listed from the top.
struct TDib {
  std::vector<uint8_t> Info;
  std::vector<uint8_t> Bits;
};
TDib MakeDib24(const std::vector<std::vector<uint32_t>>& rowsFromTop);

// An EMF whose reference device has 96 pixels per inch: a picture of
// width x height pixels (multiples of 96/2540 hundredths of a millimetre are
// exact when width and height are multiples of 48), drawn in MM_TEXT so
// that logical units are the picture's pixels.
class TEmfBuilder {
 public:
  TEmfBuilder(int width, int height);
  // A record of type with the given 32-bit fields after type and size.
  TEmfBuilder& Record(uint32_t type, std::initializer_list<uint32_t> fields);
  TEmfBuilder& Record(uint32_t type, const std::vector<uint8_t>& body);
  // EMR_EOF, and the header's byte and record counts.
  std::vector<uint8_t> Finish();
  // Where each record starts, the header's first.
  const std::vector<size_t>& Offsets() const { return FOffsets; }

 private:
  std::vector<uint8_t> FBytes;
  std::vector<size_t> FOffsets;
};

// A WMF, with a placeable header when unitsPerInch is not 0.
class TWmfBuilder {
 public:
  TWmfBuilder(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t unitsPerInch);
  TWmfBuilder();  // no placeable header
  // A record with the given 16-bit parameters, in file order.
  TWmfBuilder& Record(uint16_t function, std::initializer_list<int> params);
  TWmfBuilder& Record(uint16_t function, const std::vector<uint8_t>& body);
  std::vector<uint8_t> Finish();
  const std::vector<size_t>& Offsets() const { return FOffsets; }

 private:
  void PutStandardHeader();
  std::vector<uint8_t> FBytes;
  std::vector<size_t> FOffsets;
  size_t FHeader = 0;
};

// Record bodies and codes the tests use.
namespace emr {
enum : uint32_t {
  Polygon16 = 86,
  PolyPolygon16 = 91,
  SetWindowExtEx = 9,
  SetWindowOrgEx = 10,
  SetViewportExtEx = 11,
  SetViewportOrgEx = 12,
  SetMapMode = 17,
  SetBkMode = 18,
  SetPolyFillMode = 19,
  SetTextAlign = 22,
  SetTextColor = 24,
  IntersectClipRect = 30,
  ExcludeClipRect = 29,
  SaveDC = 33,
  RestoreDC = 34,
  SetWorldTransform = 35,
  SelectObject = 37,
  CreatePen = 38,
  CreateBrushIndirect = 39,
  DeleteObject = 40,
  Ellipse = 42,
  Rectangle = 43,
  BeginPath = 59,
  EndPath = 60,
  FillPath = 62,
  SelectClipPath = 67,
  Comment = 70,
  StretchDIBits = 81,
  ExtCreateFontIndirectW = 82,
  ExtTextOutW = 84,
};
constexpr uint32_t NullPen = 0x80000008, NullBrush = 0x80000005, WhiteBrush = 0x80000000;
}  // namespace emr

// The body of EMR_POLYPOLYGON16: each polygon's points as x, y, x, y...
std::vector<uint8_t> Polygon16Body(std::initializer_list<std::vector<int>> polygons);
std::vector<uint8_t> StretchDIBitsBody(int x, int y, int w, int h, const TDib& dib);
std::vector<uint8_t> FontBody(uint32_t slot, int height, std::u16string_view face);
std::vector<uint8_t> TextBody(int x, int y, std::u16string_view text);

}  // namespace vemlo::test

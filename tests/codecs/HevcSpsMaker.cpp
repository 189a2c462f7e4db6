#include "HevcSpsMaker.h"

#include <cstddef>

namespace vemlo::test {
namespace {

class TBitWriter {
 public:
  void Bits(uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) Bit(int(value >> i & 1));
  }
  void Ue(uint32_t value) {
    const uint64_t code = uint64_t(value) + 1;
    int length = 0;
    while (code >> (length + 1)) ++length;
    Bits(0, length);
    Bits(code, length + 1);
  }
  // rbsp_trailing_bits: a one, then zeros to the byte's end.
  std::vector<uint8_t> Finish() {
    Bit(1);
    while (FCount % 8 != 0) Bit(0);
    return FBytes;
  }

 private:
  void Bit(int bit) {
    if (FCount % 8 == 0) FBytes.push_back(0);
    if (bit) FBytes.back() |= uint8_t(0x80 >> (FCount % 8));
    ++FCount;
  }
  std::vector<uint8_t> FBytes;
  size_t FCount = 0;
};

}  // namespace

std::vector<uint8_t> THevcSpsMaker::Nal() const {
  TBitWriter w;
  w.Bits(0, 4);  // video parameter set 0
  w.Bits(uint32_t(MaxSubLayersMinus1), 3);
  w.Bits(1, 1);  // temporal id nesting
  // General profile: space 0, tier 0, Main (1), only Main compatible, then
  // progressive and frame-only among the constraint flags, level 3.1.
  w.Bits(1, 8);
  w.Bits(0x40000000, 32);
  w.Bits(0x9, 4);
  w.Bits(0, 44);
  w.Bits(93, 8);
  for (int i = 0; i < MaxSubLayersMinus1; ++i) w.Bits(SubLayerProfiles ? 3 : 0, 2);
  if (MaxSubLayersMinus1 > 0) w.Bits(0, 2 * (8 - MaxSubLayersMinus1));
  for (int i = 0; i < MaxSubLayersMinus1 && SubLayerProfiles; ++i) {
    w.Bits(1, 8);
    w.Bits(0x40000000, 32);
    w.Bits(0x9, 4);
    w.Bits(0, 44);
    w.Bits(93, 8);
  }
  w.Ue(0);  // SPS 0
  w.Ue(ChromaFormat);
  if (ChromaFormat == 3) w.Bits(0, 1);
  w.Ue(Width);
  w.Ue(Height);
  w.Bits(ConformanceWindow, 1);
  if (ConformanceWindow) {
    for (int i = 0; i < 4; ++i) w.Ue(1);
  }
  w.Ue(BitDepthLuma - 8);
  w.Ue(BitDepthChroma - 8);
  w.Ue(4);  // 8 bits of picture order count
  w.Bits(EverySubLayerOrdering, 1);
  for (int i = EverySubLayerOrdering ? 0 : MaxSubLayersMinus1; i <= MaxSubLayersMinus1; ++i) {
    w.Ue(1);  // one picture buffered,
    w.Ue(0);  // none reordered,
    w.Ue(0);  // no latency limit
  }
  w.Ue(MinCbLog2 - 3);
  w.Ue(CtbLog2 - MinCbLog2);
  w.Ue(MinTbLog2 - 2);
  w.Ue(MaxTbLog2 - MinTbLog2);
  w.Ue(DepthInter);
  w.Ue(DepthIntra);
  w.Bits(0, 1);  // no scaling lists
  w.Bits(1, 1);  // asymmetric motion partitions
  w.Bits(1, 1);  // sample adaptive offset
  w.Bits(0, 1);  // no PCM
  w.Ue(0);       // no short-term reference picture sets
  w.Bits(0, 1);  // no long-term reference pictures
  w.Bits(0, 1);  // no temporal motion vector prediction
  w.Bits(1, 1);  // strong intra smoothing
  w.Bits(0, 1);  // no VUI
  w.Bits(0, 1);  // no extensions
  const std::vector<uint8_t> rbsp = w.Finish();

  // SPS type 33, the layer id split over both header bytes, temporal id 0.
  std::vector<uint8_t> nal = {uint8_t(33 << 1 | LayerId >> 5), uint8_t((LayerId & 31) << 3 | 1)};
  int zeros = 0;
  for (uint8_t byte : rbsp) {
    if (zeros >= 2 && byte <= 3) {
      nal.push_back(3);
      zeros = 0;
    }
    nal.push_back(byte);
    zeros = byte == 0 ? zeros + 1 : 0;
  }
  return nal;
}

std::vector<uint8_t> HvcC(const std::vector<std::vector<uint8_t>>& units) {
  // Version 1, Main profile, level 3.1, 4:2:0, 8 bits, 4-byte lengths.
  std::vector<uint8_t> out = {1, 1,  0x60, 0, 0,    0,    0x90, 0,    0, 0, 0,
                              0, 93, 0xF0, 0, 0xFC, 0xFD, 0xF8, 0xF8, 0, 0, 0x0F};
  out.push_back(uint8_t(units.size()));
  for (const std::vector<uint8_t>& unit : units) {
    out.push_back(uint8_t(0x80 | (unit.empty() ? 0 : unit[0] >> 1 & 0x3F)));
    out.insert(out.end(), {0, 1, uint8_t(unit.size() >> 8), uint8_t(unit.size())});
    out.insert(out.end(), unit.begin(), unit.end());
  }
  return out;
}

}  // namespace vemlo::test

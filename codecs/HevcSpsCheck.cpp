#include "codecs/HevcSpsCheck.h"

#include <algorithm>
#include <vector>

#include "codecs/PictureSize.h"

namespace vemlo {
namespace {

constexpr int SpsType = 33;

// Reads an RBSP bit by bit as libde265 does, with its limit of 20 leading
// zero bits on an Exp-Golomb code. Past the end, or past that limit, it
// fails for good and reads zeros.
class TRbspReader {
 public:
  // The NAL unit's payload after its two-byte header, its emulation
  // prevention bytes (0x03 after two zero bytes) taken out.
  explicit TRbspReader(std::span<const uint8_t> nal) {
    int zeros = 0;
    for (uint8_t byte : nal.subspan(2)) {
      if (zeros >= 2 && byte == 3) {
        zeros = 0;
        continue;
      }
      FBytes.push_back(byte);
      zeros = byte == 0 ? zeros + 1 : 0;
    }
  }

  bool Failed() const { return FFailed; }

  uint32_t Bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 1 | Bit();
    return value;
  }

  void Skip(int count) {
    for (int i = 0; i < count; ++i) Bit();
  }

  uint32_t Ue() {
    int zeros = 0;
    while (!FFailed && Bit() == 0) {
      if (++zeros > 20) FFailed = true;
    }
    if (FFailed) return 0;
    return (uint32_t(1) << zeros) - 1 + Bits(zeros);
  }

 private:
  uint32_t Bit() {
    if (FFailed || FAt >= FBytes.size() * 8) {
      FFailed = true;
      return 0;
    }
    const uint32_t bit = FBytes[FAt / 8] >> (7 - FAt % 8) & 1;
    ++FAt;
    return bit;
  }

  std::vector<uint8_t> FBytes;
  size_t FAt = 0;
  bool FFailed = false;
};

void SkipProfileTierLevel(TRbspReader& r, int maxSubLayersMinus1) {
  r.Skip(88 + 8);  // general profile (space, tier, idc, flags) and level
  bool profile[8] = {}, level[8] = {};
  for (int i = 0; i < maxSubLayersMinus1; ++i) {
    profile[i] = r.Bits(1) != 0;
    level[i] = r.Bits(1) != 0;
  }
  if (maxSubLayersMinus1 > 0) r.Skip(2 * (8 - maxSubLayersMinus1));
  for (int i = 0; i < maxSubLayersMinus1; ++i) {
    if (profile[i]) r.Skip(88);
    if (level[i]) r.Skip(8);
  }
}

std::string SpsFault(std::span<const uint8_t> nal) {
  TRbspReader r(nal);
  r.Skip(4);  // video parameter set id
  const int maxSubLayersMinus1 = int(r.Bits(3));
  r.Skip(1);  // temporal id nesting
  SkipProfileTierLevel(r, maxSubLayersMinus1);
  r.Ue();  // the SPS's id
  const uint32_t chromaFormat = r.Ue();
  if (chromaFormat > 3) return "";   // refused quietly
  if (chromaFormat == 3) r.Skip(1);  // separate colour planes
  const uint64_t width = r.Ue(), height = r.Ue();
  if (r.Bits(1)) {  // conformance window
    for (int i = 0; i < 4; ++i) r.Ue();
  }
  const uint64_t bitDepthY = uint64_t(r.Ue()) + 8, bitDepthC = uint64_t(r.Ue()) + 8;
  r.Ue();  // picture order count bits
  const bool everySubLayer = r.Bits(1) != 0;
  for (int i = everySubLayer ? 0 : maxSubLayersMinus1; i <= maxSubLayersMinus1; ++i) {
    for (int j = 0; j < 3; ++j) r.Ue();  // buffering and reordering
  }
  const uint64_t minCbLog2 = uint64_t(r.Ue()) + 3;
  const uint64_t ctbLog2 = minCbLog2 + r.Ue();
  const uint64_t minTbLog2 = uint64_t(r.Ue()) + 2;
  const uint64_t maxTbLog2 = minTbLog2 + r.Ue();
  const uint64_t depthInter = r.Ue(), depthIntra = r.Ue();
  if (r.Failed()) return "";

  // libde265's order. A coding block side of 2^31 and more cannot divide
  // a picture side.
  if (minCbLog2 > 30 || width % (uint64_t(1) << minCbLog2) != 0 ||
      height % (uint64_t(1) << minCbLog2) != 0) {
    return "the picture size " + std::to_string(width) + " x " + std::to_string(height) +
           " is not a whole number of coding blocks";
  }
  // Unsigned: a minimum transform block larger than the coding tree block
  // leaves no depth at all.
  const uint64_t depthRoom = ctbLog2 >= minTbLog2 ? ctbLog2 - minTbLog2 : 0;
  if (ctbLog2 < minTbLog2 || depthInter > depthRoom || depthIntra > depthRoom) {
    return "the transform hierarchy is deeper than a coding tree block allows";
  }
  if (minTbLog2 > minCbLog2) return "the smallest transform block is larger than a coding block";
  if (maxTbLog2 > std::min<uint64_t>(ctbLog2, 5)) {
    return "the largest transform block is larger than 32 or a coding tree block";
  }
  if (bitDepthY > 16 || bitDepthC > 16) {
    return "a bit depth of " + std::to_string(std::max(bitDepthY, bitDepthC)) +
           " is outside 8 to 16";
  }
  // Both sides are below 2^22 (20 leading zeros at most), so the product
  // cannot overflow.
  if (width > uint64_t(MaxPictureSide) || height > uint64_t(MaxPictureSide) ||
      width * height * 4 > uint64_t(MaxPictureBytes)) {
    return "the picture size " + std::to_string(width) + " x " + std::to_string(height) +
           " is larger than a picture may be";
  }
  return "";
}

}  // namespace

std::string HevcConfigFault(std::span<const uint8_t> hvcC) {
  // 22 bytes of profile, sizes and flags, then the count of NAL unit arrays.
  if (hvcC.size() < 23) return "";
  size_t at = 23;
  for (unsigned array = 0; array < hvcC[22]; ++array) {
    if (hvcC.size() - at < 3) return "";
    const unsigned units = unsigned(hvcC[at + 1]) << 8 | hvcC[at + 2];
    at += 3;
    for (unsigned unit = 0; unit < units; ++unit) {
      if (hvcC.size() - at < 2) return "";
      const size_t length = size_t(hvcC[at]) << 8 | hvcC[at + 1];
      at += 2;
      if (hvcC.size() - at < length) return "";
      const std::span<const uint8_t> nal = hvcC.subspan(at, length);
      at += length;
      if (nal.size() < 2) continue;
      const int type = nal[0] >> 1 & 0x3F;
      const int layer = (nal[0] & 1) << 5 | nal[1] >> 3;
      if (type != SpsType || layer != 0) continue;
      if (std::string fault = SpsFault(nal); !fault.empty()) return fault;
    }
  }
  return "";
}

}  // namespace vemlo

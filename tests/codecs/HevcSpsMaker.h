#pragma once

// Writes HEVC sequence parameter sets field by field, and the hvcC payload
// that carries them, for the checks of damaged parameters.

#include <cstdint>
#include <vector>

namespace vemlo::test {

struct THevcSpsMaker {
  int LayerId = 0;
  int MaxSubLayersMinus1 = 0;
  bool SubLayerProfiles = false;  // profile and level for every sub-layer
  uint32_t ChromaFormat = 1;      // 4:2:0
  uint32_t Width = 64, Height = 64;
  bool ConformanceWindow = false;
  uint32_t BitDepthLuma = 8, BitDepthChroma = 8;
  bool EverySubLayerOrdering = true;
  uint32_t MinCbLog2 = 3, CtbLog2 = 6;    // 8 and 64
  uint32_t MinTbLog2 = 2, MaxTbLog2 = 5;  // 4 and 32
  uint32_t DepthInter = 1, DepthIntra = 1;

  // The whole NAL unit: header, the fields, the rest a decoder reads (no
  // scaling lists, PCM, reference sets, VUI or extensions), the closing
  // bits, and the emulation prevention bytes.
  std::vector<uint8_t> Nal() const;
};

// An hvcC payload of one array per unit, each holding that unit.
std::vector<uint8_t> HvcC(const std::vector<std::vector<uint8_t>>& units);

}  // namespace vemlo::test

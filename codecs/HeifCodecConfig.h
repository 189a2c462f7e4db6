#pragma once

// The HEVC configuration properties (hvcC) of a HEIF file, found by walking
// its boxes, for the checks the HEIF decoder makes before libheif hands the
// coded data to libde265. Used only inside codecs/.

#include <cstdint>
#include <span>
#include <vector>

namespace vemlo {

// The payload, after its box header, of every hvcC property in the item
// property container (meta, iprp, ipco) of every top-level meta box. A box
// that runs past its parent ends the walk there; nothing is read outside
// data.
std::vector<std::span<const uint8_t>> HeifHevcConfigs(std::span<const uint8_t> data);

}  // namespace vemlo

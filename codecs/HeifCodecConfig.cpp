#include "codecs/HeifCodecConfig.h"

#include <cstring>

namespace vemlo {
namespace {

uint64_t BigEndian(std::span<const uint8_t> data, size_t at, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value = value << 8 | data[at + i];
  return value;
}

// Calls visit(type, payload) for each box in data, in order: a 32-bit size
// (1: a 64-bit size follows the type; 0: up to the end), a four-letter type.
template <typename TVisit>
void ForEachBox(std::span<const uint8_t> data, TVisit visit) {
  size_t at = 0;
  while (data.size() - at >= 8) {
    uint64_t size = BigEndian(data, at, 4);
    size_t header = 8;
    if (size == 1) {
      if (data.size() - at < 16) return;
      size = BigEndian(data, at + 8, 8);
      header = 16;
    } else if (size == 0) {
      size = data.size() - at;
    }
    if (size < header || size > data.size() - at) return;
    visit(reinterpret_cast<const char*>(data.data() + at + 4),
          data.subspan(at + header, size_t(size) - header));
    at += size_t(size);
  }
}

bool IsType(const char* type, const char* name) {
  return std::memcmp(type, name, 4) == 0;
}

}  // namespace

std::vector<std::span<const uint8_t>> HeifHevcConfigs(std::span<const uint8_t> data) {
  std::vector<std::span<const uint8_t>> configs;
  ForEachBox(data, [&](const char* topType, std::span<const uint8_t> meta) {
    // meta is a full box: a version and flags before its children.
    if (!IsType(topType, "meta") || meta.size() < 4) return;
    ForEachBox(meta.subspan(4), [&](const char* metaType, std::span<const uint8_t> iprp) {
      if (!IsType(metaType, "iprp")) return;
      ForEachBox(iprp, [&](const char* iprpType, std::span<const uint8_t> ipco) {
        if (!IsType(iprpType, "ipco")) return;
        ForEachBox(ipco, [&](const char* type, std::span<const uint8_t> property) {
          if (IsType(type, "hvcC")) configs.push_back(property);
        });
      });
    });
  });
  return configs;
}

}  // namespace vemlo

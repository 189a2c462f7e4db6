#include "codecs/HeifBoxes.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace vemlo {
namespace {

using TBytes = std::span<const uint8_t>;

uint64_t BigEndian(TBytes data, size_t at, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value = value << 8 | data[at + i];
  return value;
}

// Reads big-endian fields one after another; past the end it fails for good
// and reads zeros.
class TFieldReader {
 public:
  explicit TFieldReader(TBytes data) : FData(data) {}
  bool Failed() const { return FFailed; }
  uint64_t Read(size_t bytes) {
    if (FFailed || FData.size() - FAt < bytes) {
      FFailed = true;
      return 0;
    }
    const uint64_t value = BigEndian(FData, FAt, bytes);
    FAt += bytes;
    return value;
  }
  TBytes Rest() const { return FFailed ? TBytes() : FData.subspan(FAt); }

 private:
  TBytes FData;
  size_t FAt = 0;
  bool FFailed = false;
};

// Calls visit(type, payload) for each box in data, in order: a 32-bit size
// (1: a 64-bit size follows the type; 0: up to the end), a four-letter type.
// visit returns false to stop.
template <typename TVisit>
void ForEachBox(TBytes data, TVisit visit) {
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
    if (!visit(reinterpret_cast<const char*>(data.data() + at + 4),
               data.subspan(at + header, size_t(size) - header))) {
      return;
    }
    at += size_t(size);
  }
}

// The payloads of every box of the type in data, in order.
std::vector<TBytes> AllBoxes(TBytes data, const char* type) {
  std::vector<TBytes> found;
  ForEachBox(data, [&](const char* boxType, TBytes payload) {
    if (std::memcmp(boxType, type, 4) == 0) found.push_back(payload);
    return true;
  });
  return found;
}

// The children of every top-level meta box, after its version and flags.
std::vector<TBytes> MetaChildren(TBytes data) {
  std::vector<TBytes> metas;
  for (const TBytes meta : AllBoxes(data, "meta")) {
    if (meta.size() >= 4) metas.push_back(meta.subspan(4));
  }
  return metas;
}

// The payloads of every box along the path of types, each level searched
// in every box the level above found.
std::vector<TBytes> BoxesAlong(std::vector<TBytes> parents,
                               std::initializer_list<const char*> path) {
  for (const char* type : path) {
    std::vector<TBytes> children;
    for (const TBytes parent : parents) {
      for (const TBytes child : AllBoxes(parent, type)) children.push_back(child);
    }
    parents = std::move(children);
  }
  return parents;
}

// The item types by iinf: infe boxes of version 2 and 3 (earlier ones have
// no type, and libheif reads no image from them).
struct TItem {
  uint32_t Id;
  char Type[4];
};

std::vector<TItem> ItemTypes(TBytes meta) {
  std::vector<TItem> items;
  for (const TBytes iinf : AllBoxes(meta, "iinf")) {
    if (iinf.empty()) continue;
    const size_t countBytes = iinf[0] == 0 ? 2 : 4;
    if (iinf.size() < 4 + countBytes) continue;
    ForEachBox(iinf.subspan(4 + countBytes), [&](const char* type, TBytes infe) {
      if (std::memcmp(type, "infe", 4) != 0) return true;
      TFieldReader r(infe);
      const uint64_t version = r.Read(1);
      r.Read(3);  // flags
      if (version < 2) return true;
      TItem item{uint32_t(r.Read(version == 2 ? 2 : 4)), {}};
      r.Read(2);  // protection index
      const uint64_t itemType = r.Read(4);
      if (r.Failed()) return true;
      for (int i = 0; i < 4; ++i) item.Type[i] = char(itemType >> (24 - 8 * i));
      items.push_back(item);
      return true;
    });
  }
  return items;
}

struct TExtent {
  uint64_t Offset;
  uint64_t Length;
};

// The first bytes of data that the extents give, joined; nullopt when one
// reaches outside data (libheif may read on past an idat's end).
std::optional<std::vector<uint8_t>> Joined(TBytes source, const std::vector<TExtent>& extents,
                                           size_t want) {
  std::vector<uint8_t> bytes;
  for (const TExtent& extent : extents) {
    if (bytes.size() >= want) break;
    if (extent.Offset > source.size()) return std::nullopt;
    const uint64_t rest = source.size() - extent.Offset;
    if (extent.Length > rest) return std::nullopt;
    const uint64_t take = extent.Length == 0 ? rest : extent.Length;
    bytes.insert(bytes.end(), source.begin() + long(extent.Offset),
                 source.begin() + long(extent.Offset + take));
  }
  return bytes;
}

// The first bytes of an item's data, as each iloc entry for it places them:
// extents in the file (construction method 0) or in an idat (1), joined.
// An entry in idat is read from every idat of the meta box. A reading that
// cannot be made, and an item with none, give nullopt.
std::vector<std::optional<std::vector<uint8_t>>> ItemData(TBytes file, TBytes meta, uint32_t id,
                                                          size_t want) {
  std::vector<std::optional<std::vector<uint8_t>>> readings;
  for (const TBytes iloc : AllBoxes(meta, "iloc")) {
    TFieldReader r(iloc);
    const uint64_t version = r.Read(1);
    r.Read(3);  // flags
    const uint64_t sizes = r.Read(2);
    const size_t offsetSize = sizes >> 12 & 15, lengthSize = sizes >> 8 & 15;
    const size_t baseOffsetSize = sizes >> 4 & 15;
    const size_t indexSize = version >= 1 ? sizes & 15 : 0;
    const uint64_t count = r.Read(version < 2 ? 2 : 4);
    for (uint64_t i = 0; i < count && !r.Failed(); ++i) {
      const uint64_t itemId = r.Read(version < 2 ? 2 : 4);
      const uint64_t method = version >= 1 ? r.Read(2) & 15 : 0;
      r.Read(2);  // data reference index
      const uint64_t baseOffset = r.Read(baseOffsetSize);
      const uint64_t extentCount = r.Read(2);
      std::vector<TExtent> extents;
      bool wrapped = false;
      for (uint64_t e = 0; e < extentCount && !r.Failed(); ++e) {
        r.Read(indexSize);
        const uint64_t offset = r.Read(offsetSize), length = r.Read(lengthSize);
        if (itemId != id) continue;
        wrapped = wrapped || baseOffset + offset < baseOffset;
        extents.push_back({baseOffset + offset, length});
      }
      if (itemId != id) continue;
      std::vector<TBytes> sources;
      if (method == 0) sources.push_back(file);
      if (method == 1) sources = AllBoxes(meta, "idat");
      if (r.Failed() || wrapped || sources.empty()) {
        readings.push_back(std::nullopt);
        continue;
      }
      for (const TBytes source : sources) readings.push_back(Joined(source, extents, want));
    }
  }
  if (readings.empty()) readings.push_back(std::nullopt);
  return readings;
}

// A grid's data: version, flags, rows and columns less one, then the output
// size in 16 bits, or 32 where flag 1 is set. An overlay's: version, flags,
// four 16-bit fill values, then the output size likewise.
std::optional<THeifCanvas> CanvasOf(const std::vector<uint8_t>& itemData, bool overlay) {
  TFieldReader r(itemData);
  r.Read(1);  // version
  const uint64_t flags = r.Read(1);
  r.Read(overlay ? 8 : 2);
  const size_t sideBytes = (flags & 1) ? 4 : 2;
  const THeifCanvas canvas{int64_t(r.Read(sideBytes)), int64_t(r.Read(sideBytes))};
  if (r.Failed()) return std::nullopt;
  return canvas;
}

}  // namespace

std::vector<std::span<const uint8_t>> HeifHevcConfigs(std::span<const uint8_t> data) {
  return BoxesAlong(MetaChildren(data), {"iprp", "ipco", "hvcC"});
}

std::vector<std::optional<THeifCanvas>> HeifDerivedCanvases(std::span<const uint8_t> data) {
  std::vector<std::optional<THeifCanvas>> canvases;
  for (const TBytes meta : MetaChildren(data)) {
    for (const TItem& item : ItemTypes(meta)) {
      const bool grid = std::memcmp(item.Type, "grid", 4) == 0;
      const bool overlay = std::memcmp(item.Type, "iovl", 4) == 0;
      if (!grid && !overlay) continue;
      // Enough for either header with 32-bit sides.
      for (const std::optional<std::vector<uint8_t>>& itemData :
           ItemData(data, meta, item.Id, 18)) {
        canvases.push_back(itemData ? CanvasOf(*itemData, overlay) : std::nullopt);
      }
    }
  }
  return canvases;
}

}  // namespace vemlo

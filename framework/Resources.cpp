#include "framework/Resources.h"

#include <algorithm>
#include <string>

namespace vemlo {
namespace {

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Resource names and types are plain ASCII, so folding a-z is the whole of
// the case rule.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

}  // namespace

std::span<const uint8_t> FindResource(std::span<const TResourceEntry> table, std::string_view name,
                                      std::string_view type) {
  for (const TResourceEntry& entry : table) {
    if (SameIgnoringCase(entry.Name, name) && SameIgnoringCase(entry.Type, type)) {
      return {entry.Data, entry.Size};
    }
  }
  throw EResNotFound("Resource " + std::string(name) + " not found");
}

}  // namespace vemlo

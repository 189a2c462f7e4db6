/*
 * Scans the table from its start, so the first of two equal entries wins; the span returned views
 * the entry's own bytes and copies nothing.
 */
#include "framework/Resources.h"

#include <string>

#include "raster/AsciiCase.h"

namespace vemlo {

std::span<const uint8_t> FindResource(std::span<const TResourceEntry> table, std::string_view name,
                                      std::string_view type) {
  for (const TResourceEntry& entry : table) {
    if (EqualsIgnoringAsciiCase(entry.Name, name) && EqualsIgnoringAsciiCase(entry.Type, type)) {
      return {entry.Data, entry.Size};
    }
  }
  throw EResNotFound("Resource " + std::string(name) + " not found");
}

}  // namespace vemlo

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace vemlo {

// One resource compiled into the program: its bytes under a type and a name.
struct TResourceEntry {
  const char* Type;
  const char* Name;
  const unsigned char* Data;
  size_t Size;
};

// Raised when a table holds no resource of the type and name asked for.
class EResNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of the resource of the given type and name in table; names and
// types compare without regard to case (as the Windows resource loader does).
// Raises EResNotFound with the text "Resource %s not found" (the name in place of %s).
std::span<const uint8_t> FindResource(std::span<const TResourceEntry> table, std::string_view name,
                                      std::string_view type);

}  // namespace vemlo

#pragma once

// Letter case folded for ASCII letters only, the same in every locale: file
// extensions, masks, settings names, style names and resource names are all
// compared this way. It sits in the raster layer, the bottom one, so that
// the codecs, the effects, the framework and the tools can all reach it.

#include <algorithm>
#include <string>
#include <string_view>

namespace vemlo {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// text with 'A'..'Z' turned into 'a'..'z'; every other byte as it was.
inline std::string AsciiLowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = AsciiLower(c);
  return lowered;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace vemlo

#include "framework/ShownText.h"

namespace vemlo {

std::string ShownText(std::string_view text) {
  std::string shown;
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A byte that continues a UTF-8 sequence belongs to the character before.
    const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (starts && characters++ == ShownTextLength) {
      return shown + "\u2026 (" + std::to_string(text.size()) + " bytes)";
    }
    if (c == '\0') {
      shown += "\\0";
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace vemlo

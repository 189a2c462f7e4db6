#include <stdexcept>

#include "effects/EffectTable.h"

namespace vemlo {
namespace {

// Letter case folded as the user's locale folds these names; the display
// names are plain ASCII, so folding ASCII letters is exactly that.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

}  // namespace

std::string_view StyleName(TShowStyle style) {
  if (style < 0 || style > EffectCount) throw std::out_of_range("style out of range");
  return EffectTable[size_t(style)].Name;
}

std::optional<TShowStyle> StyleOfName(std::string_view text) {
  // Entry 0 is "Custom", so one walk in table order covers both rules.
  for (int style = 0; style <= EffectCount; ++style)
    if (SameTextIgnoringCase(text, EffectTable[size_t(style)].Name)) return style;
  return std::nullopt;
}

}  // namespace vemlo

#include <stdexcept>

#include "effects/EffectTable.h"
#include "raster/AsciiCase.h"

namespace vemlo {

std::string_view StyleName(TShowStyle style) {
  if (style < 0 || style > EffectCount) throw std::out_of_range("style out of range");
  return EffectTable[size_t(style)].Name;
}

std::optional<TShowStyle> StyleOfName(std::string_view text) {
  // Entry 0 is "Custom", so one walk in table order covers both rules.
  for (int style = 0; style <= EffectCount; ++style)
    if (EqualsIgnoringAsciiCase(text, EffectTable[size_t(style)].Name)) return style;
  return std::nullopt;
}

}  // namespace vemlo

// The list of styles both programs' --styles take, under libFuzzer. Any text
// may be refused with EStyleListError; anything else escaping, a crash, a
// sanitizer report or a hang is a bug. A list read is styles 1 to 150, each
// once, and reads back the same written as numbers and as ranges; written as
// names, each style of a name that several share reads back as the first of
// them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "effects/StyleList.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Joined(const std::vector<vemlo::TShowStyle>& styles, bool names) {
  std::string text;
  for (const vemlo::TShowStyle style : styles) {
    if (!text.empty()) text += names ? " , " : ",";
    text += names ? std::string(vemlo::StyleName(style)) : std::to_string(style);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<vemlo::TShowStyle> styles;
  try {
    styles = vemlo::ParseStyleList(text);
  } catch (const vemlo::EStyleListError&) {
    return 0;
  }
  std::vector<bool> seen(vemlo::EffectCount + 1);
  for (const vemlo::TShowStyle style : styles) {
    Check(style >= 1 && style <= vemlo::EffectCount && !seen[size_t(style)]);
    seen[size_t(style)] = true;
  }
  if (styles.empty()) return 0;
  Check(vemlo::ParseStyleList(Joined(styles, false)) == styles);
  std::vector<vemlo::TShowStyle> named;
  for (const vemlo::TShowStyle style : styles) {
    const std::optional<vemlo::TShowStyle> first = vemlo::StyleOfName(vemlo::StyleName(style));
    Check(first && *first >= 1 && *first <= style);
    if (std::find(named.begin(), named.end(), *first) == named.end()) named.push_back(*first);
  }
  Check(vemlo::ParseStyleList(Joined(styles, true)) == named);
  // The same list once more after it, as ranges of one: nothing new.
  std::string again = Joined(styles, false) + ",";
  for (const vemlo::TShowStyle style : styles)
    again += std::to_string(style) + "-" + std::to_string(style) + ",";
  again.pop_back();
  Check(vemlo::ParseStyleList(again) == styles);
  return 0;
}

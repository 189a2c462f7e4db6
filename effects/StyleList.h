#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

#include "effects/EffectTable.h"

namespace vemlo {

// A list of styles that makes no sense; the message says which item.
class EStyleListError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Reads a list of styles written as items separated by commas: a number
// (1 to 150), a range of numbers such as "1-34", or a display name without
// regard to letter case ("Fade"). Spaces around an item are ignored. The
// styles come back in the order first given, each once. Style 0 has no
// drawing of its own and is never in a list.
std::vector<TShowStyle> ParseStyleList(std::string_view text);

}  // namespace vemlo

/*
 * Turns a comma-separated text into a list of style numbers. ParseStyleList cuts off and trims one
 * item at a time, ItemStyles reads it as a number, a range or a name, and styles not yet listed
 * are appended. The first bad item throws, so no partial list is returned.
 */
#include "effects/StyleList.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace vemlo {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Digits too large for an int make from_chars report an error and get the same message as 0. The
// whole item is passed along only for that message.
TShowStyle StyleNumber(std::string_view digits, std::string_view item) {
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number < 1 ||
      number > EffectCount)
    throw EStyleListError("'" + std::string(item) + "': styles are numbered 1 to " +
                          std::to_string(EffectCount));
  return TShowStyle(number);
}

// The styles one item names, in order.
std::vector<TShowStyle> ItemStyles(std::string_view item) {
  if (AllDigits(item)) return {StyleNumber(item, item)};
  // A dash makes a range only with digits on both sides; otherwise the whole item is looked up as
  // a name, so names may contain dashes.
  const auto dash = item.find('-');
  if (dash != std::string_view::npos) {
    const auto first = Trimmed(item.substr(0, dash));
    const auto last = Trimmed(item.substr(dash + 1));
    if (AllDigits(first) && AllDigits(last)) {
      const TShowStyle from = StyleNumber(first, item);
      const TShowStyle to = StyleNumber(last, item);
      if (from > to)
        throw EStyleListError("'" + std::string(item) + "': a range goes from low to high");
      std::vector<TShowStyle> styles;
      for (TShowStyle style = from; style <= to; ++style) styles.push_back(style);
      return styles;
    }
  }
  const auto style = StyleOfName(item);
  if (!style) throw EStyleListError("no style is named '" + std::string(item) + "'");
  if (*style == 0) throw EStyleListError("'" + std::string(item) + "' has no drawing of its own");
  return {*style};
}

}  // namespace

std::vector<TShowStyle> ParseStyleList(std::string_view text) {
  std::vector<TShowStyle> styles;
  for (;;) {
    const auto comma = text.find(',');
    const auto item = Trimmed(text.substr(0, comma));
    if (item.empty()) throw EStyleListError("an empty item in the list of styles");
    // "3,1-4" gives 3, 1, 2, 4.
    for (const TShowStyle style : ItemStyles(item))
      if (std::find(styles.begin(), styles.end(), style) == styles.end()) styles.push_back(style);
    // This must come before the next line: npos + 1 wraps to 0, which would remove nothing and
    // loop forever.
    if (comma == std::string_view::npos) return styles;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace vemlo

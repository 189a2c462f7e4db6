#include "cli/DecimalText.h"

#include <charconv>
#include <cmath>

#include "cli/CommandLine.h"

namespace vemlo {
namespace {

// The shortest text that reads back as value: "86400", "2147483.647".
std::string Shortest(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, error == std::errc() ? end : text);
}

size_t DigitsFrom(const std::string& text, size_t at) {
  const size_t end = text.find_first_not_of("0123456789", at);
  return (end == std::string::npos ? text.size() : end) - at;
}

}  // namespace

double ParseDecimal(const std::string& option, const std::string& text, const TDecimalRule& rule) {
  const std::string unit = rule.Unit;
  const std::string form = "needs a number of " + unit + ", such as 2 or 0.5";
  const auto bad = [&](const std::string& what) {
    return EUsageError(option + " " + what + ", not '" + text + "'");
  };
  // [-]digits[.digits]: the whole part, the point, the decimals.
  const size_t start = rule.Loose && text.starts_with('-') ? 1 : 0;
  const size_t whole = DigitsFrom(text, start);
  const size_t point = start + whole;
  const bool hasPoint = point < text.size() && text[point] == '.';
  const size_t decimals = hasPoint ? DigitsFrom(text, point + 1) : 0;
  const bool written =
      point + (hasPoint ? 1 + decimals : 0) == text.size() &&
      (rule.Loose ? whole + decimals > 0 : whole > 0 && (!hasPoint || decimals > 0));
  if (!written) throw bad(form);
  if (rule.MostDecimals >= 0 && decimals > size_t(rule.MostDecimals))
    throw bad("takes at most " + std::to_string(rule.MostDecimals) + " decimals");
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error == std::errc::invalid_argument ||
      (error == std::errc() && end != text.data() + text.size()))
    throw bad(form);
  if (error == std::errc::result_out_of_range) {
    // Past a double's range: far above any bound, or a digit too fine to
    // tell from 0.
    if (text.find_first_of("123456789") >= point) throw bad(form);
    value = text.starts_with('-') ? -HUGE_VAL : HUGE_VAL;
  }
  if (rule.AboveLo ? !(value > rule.Lo) : value < rule.Lo)
    throw bad("needs " + std::string(rule.AboveLo ? "more than " : "at least ") +
              Shortest(rule.Lo) + " " + unit);
  if (value > rule.Hi) throw bad("takes at most " + Shortest(rule.Hi) + " " + unit);
  return value;
}

}  // namespace vemlo

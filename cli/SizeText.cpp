/*
 * Cuts the text at its first "x", requires digits on both sides, then converts and checks each
 * side, so malformed text and bad numbers raise the same kind of error.
 */
#include "cli/SizeText.h"

#include <charconv>

#include "cli/CommandLine.h"

namespace vemlo {
namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

TSizeText ParseSize(const std::string& option, const std::string& text, const TSideRule& rule) {
  const auto bad = [&](const std::string& what) {
    return EUsageError(option + " needs WIDTHxHEIGHT, " + what + ", not '" + text + "'");
  };
  const std::string range =
      "each side from " + std::to_string(rule.Min) + " to " + std::to_string(rule.Max);
  const size_t x = text.find('x');
  const std::string width = text.substr(0, x);
  // Without an "x" the height stays empty, which AllDigits refuses; "1x2x3" gives "2x3", refused
  // too.
  const std::string height = x == std::string::npos ? "" : text.substr(x + 1);
  if (!AllDigits(width) || !AllDigits(height)) throw bad(range);
  // Width first, then height: the first side that is wrong is told.
  const auto side = [&](const std::string& digits) {
    int value = 0;
    // After AllDigits only overflow can fail here, and it leaves value at 0, so error is tested as
    // well as the range; end needs no check.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || value < rule.Min || value > rule.Max) throw bad(range);
    if (rule.EvenBecause && value % 2)
      throw bad("each side even (" + std::string(rule.EvenBecause) + ")");
    return value;
  };
  TSizeText size;
  size.Width = side(width);
  size.Height = side(height);
  return size;
}

}  // namespace vemlo

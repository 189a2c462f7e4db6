#include "framework/StrToInt.h"

#include <cstdint>
#include <string>

#include "framework/ShownText.h"

namespace vemlo {
namespace {

// The value of c as a digit of base 10 or 16, or -1.
int DigitValue(char c, unsigned base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

int StrToInt(std::string_view text) {
  const auto fail = [text] {
    throw EConvertError("'" + ShownText(text) + "' is not a valid integer value");
  };

  std::string_view rest = text;
  while (StartsWith(rest, " ")) rest.remove_prefix(1);
  const bool negative = StartsWith(rest, "-");
  if (negative || StartsWith(rest, "+")) rest.remove_prefix(1);

  unsigned base = 10;
  if (StartsWith(rest, "$") || StartsWith(rest, "x") || StartsWith(rest, "X")) {
    base = 16;
    rest.remove_prefix(1);
  } else if (StartsWith(rest, "0x") || StartsWith(rest, "0X")) {
    base = 16;
    rest.remove_prefix(2);
  }
  if (rest.empty()) fail();

  // The largest magnitude each form allows; checked after every digit, so
  // the 64-bit sum never comes near overflowing.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
  uint64_t magnitude = 0;
  for (const char c : rest) {
    const int digit = DigitValue(c, base);
    if (digit < 0) fail();
    magnitude = magnitude * base + unsigned(digit);
    if (magnitude > limit) fail();
  }
  const uint32_t bits = static_cast<uint32_t>(magnitude);
  return static_cast<int32_t>(negative ? 0u - bits : bits);
}

}  // namespace vemlo

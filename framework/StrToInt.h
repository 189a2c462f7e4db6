#pragma once

#include <string_view>

#include "framework/Errors.h"

namespace vemlo {

// The whole number a stored text stands for, as a 32-bit signed integer.
//
// The text is: any number of spaces (tabs and other blanks do not count),
// an optional "+" or "-", then either decimal digits or hexadecimal digits
// (either case) after "$", "x", "X", "0x" or "0X"; nothing may follow the
// digits, not even a blank. Leading zeros are allowed.
//
// Decimal numbers must lie in -2147483648..2147483647. Hexadecimal numbers
// are 32-bit patterns: up to $FFFFFFFF, read as a signed integer, so that
// "$FFFFFFFF" is -1 and "$80000000" is -2147483648; a "-" then negates the
// pattern in 32-bit arithmetic ("-$FFFFFFFF" is 1).
//
// Any other text, the empty text included, raises EConvertError
// "'<text>' is not a valid integer value" with the text as given, as
// ShownText shows it: a NUL as "\0", a long text cut short.
int StrToInt(std::string_view text);

}  // namespace vemlo

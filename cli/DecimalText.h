#pragma once

// A decimal number ("2", "0.5") on a command line.

#include <string>

namespace vemlo {

// What a decimal option takes.
struct TDecimalRule {
  // From Lo to Hi; Lo itself only when not AboveLo.
  double Lo = 0, Hi = 0;
  bool AboveLo = false;
  // At most this many digits after the point; any number when negative.
  int MostDecimals = -1;
  // Written also as ".5", "5." or "-0", as C's strtod reads a number without
  // an exponent; otherwise digits only, with a point between digits.
  bool Loose = false;
  // What the number counts, for the errors: "seconds".
  const char* Unit = "seconds";
};

// The text of a decimal option as a number within rule; anything else
// raises EUsageError naming the option.
double ParseDecimal(const std::string& option, const std::string& text, const TDecimalRule& rule);

}  // namespace vemlo

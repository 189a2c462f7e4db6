#pragma once

// A size given as WIDTHxHEIGHT ("1280x720") on a command line.

#include <string>

namespace vemlo {

// What a side may be: Min to Max pixels, and even when EvenBecause says
// why (the error gives that reason).
struct TSideRule {
  int Min = 1, Max = 1;
  const char* EvenBecause = nullptr;
};

struct TSizeText {
  int Width = 0, Height = 0;
};

// The text of a size option as a width and a height, each side digits only
// and within rule; anything else raises EUsageError naming the option.
TSizeText ParseSize(const std::string& option, const std::string& text, const TSideRule& rule);

}  // namespace vemlo

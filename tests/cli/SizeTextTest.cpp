// WIDTHxHEIGHT as the command lines read it.

#include <gtest/gtest.h>

#include <optional>

#include "cli/CommandLine.h"
#include "cli/SizeText.h"

namespace vemlo {
namespace {

// Checks ParseSize, which turns text such as 161x121 into a width and a height under a rule for
// the sides. The rule gives a lowest and a highest side and, if EvenBecause is set, asks for even
// sides and quotes that reason in the refusal. The first test compares the sizes read, leading
// zeros included; the second compares the whole message of the EUsageError.
TEST(SizeText, ReadsDigitsOnEachSideOfAnX) {
  const TSideRule any{.Min = 8, .Max = 1024};
  const TSideRule even{.Min = 16, .Max = 8192, .EvenBecause = "colour in 2x2 blocks"};
  const struct {
    const char* text;
    TSideRule rule;
    int width, height;
  } cases[] = {
      {"8x1024", any, 8, 1024},      {"1024x8", any, 1024, 8},    {"161x121", any, 161, 121},
      {"0160x0120", any, 160, 120},  {"16x8192", even, 16, 8192}, {"00016x016", even, 16, 16},
      {"1280x720", even, 1280, 720},
  };
  for (const auto& c : cases) {
    const TSizeText size = ParseSize("--size", c.text, c.rule);
    EXPECT_EQ(size.Width, c.width) << c.text;
    EXPECT_EQ(size.Height, c.height) << c.text;
  }
}

TEST(SizeText, RefusesInOneLineThatNamesTheOption) {
  const TSideRule any{.Min = 8, .Max = 1024};
  const TSideRule even{.Min = 16, .Max = 8192, .EvenBecause = "colour in 2x2 blocks"};
  const std::string range = "each side from 8 to 1024";
  const struct {
    const char* text;
    TSideRule rule;
    // The range is judged before evenness: 14x16 is even but under 16, so it gets the range
    // message, while 17x16 is in range and gets the other. Texts of the wrong form share the range
    // message, and so does a width of fourteen nines, too long for a 32-bit integer.
    std::string what;
  } cases[] = {
      {"", any, range},
      {"x", any, range},
      {"20", any, range},
      {"x20", any, range},
      {"20x", any, range},
      {"20X20", any, range},
      {"20x20x20", any, range},
      {"+20x20", any, range},
      {"20x-20", any, range},
      {" 20x20", any, range},
      {"20x20 ", any, range},
      {"7x20", any, range},
      {"20x1025", any, range},
      {"99999999999999x20", any, range},
      {"16x8194", even, "each side from 16 to 8192"},
      {"14x16", even, "each side from 16 to 8192"},
      {"17x16", even, "each side even (colour in 2x2 blocks)"},
      {"16x17", even, "each side even (colour in 2x2 blocks)"},
  };
  for (const auto& c : cases) {
    // Stays empty if ParseSize accepts the text, which then fails the comparison.
    std::optional<std::string> error;
    try {
      ParseSize("--size", c.text, c.rule);
    } catch (const EUsageError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, "--size needs WIDTHxHEIGHT, " + c.what + ", not '" + c.text + "'") << c.text;
  }
}

}  // namespace
}  // namespace vemlo

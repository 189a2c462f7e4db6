// Decimal numbers as the command lines read them.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/DecimalText.h"

namespace vemlo {
namespace {

// The slideshow's --interval and the renderer's --seconds.
const TDecimalRule Plain{.Lo = 0, .Hi = 2147483.647, .AboveLo = true, .MostDecimals = 3};
// Takes what Plain refuses: a bare leading or trailing point, a minus sign before zero, more than
// three decimals. Zero passes too, because AboveLo is not set here.
const TDecimalRule Loose{.Lo = 0, .Hi = 86400, .Loose = true};

TEST(DecimalText, ReadsPlainAndLooseNumbers) {
  const struct {
    const char* text;
    TDecimalRule rule;
    double value;
  } cases[] = {
      {"2", Plain, 2},
      {"0.5", Plain, 0.5},
      {"007.10", Plain, 7.1},
      {"0.001", Plain, 0.001},
      {"2147483.647", Plain, 2147483.647},
      {"2", Loose, 2},
      {"0", Loose, 0},
      {".5", Loose, 0.5},
      {"5.", Loose, 5},
      {"-0", Loose, 0},
      {"0.333333333333", Loose, 0.333333333333},
      {"86400.000", Loose, 86400},
  };
  // An exact comparison of doubles, so the parser has to return the very value the compiler gives
  // the literal. -0 compares equal to 0, so its sign is not checked.
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal("--n", c.text, c.rule), c.value) << c.text;
}

TEST(DecimalText, RefusesInOneLineThatNamesTheOption) {
  const std::string form = "needs a number of seconds, such as 2 or 0.5";
  const struct {
    std::string text;
    TDecimalRule rule;
    // 0.0005 has four decimals and is refused for those; 0.000 has three and goes on to fail as
    // not above 0. Four hundred nines, beyond the range of a double, must still read as too large.
    std::string what;
  } cases[] = {
      {"", Plain, form},
      {"", Loose, form},
      {".", Loose, form},
      {"-", Loose, form},
      {".5", Plain, form},
      {"5.", Plain, form},
      {"-0", Plain, form},
      {"+2", Loose, form},
      {" 2", Loose, form},
      {"2 ", Loose, form},
      {"1e3", Loose, form},
      {"nan", Loose, form},
      {"inf", Loose, form},
      {"1.2.3", Loose, form},
      {"0x10", Loose, form},
      {"0." + std::string(400, '0') + "1", Loose, form},
      {"0.0005", Plain, "takes at most 3 decimals"},
      {"0", Plain, "needs more than 0 seconds"},
      {"0.000", Plain, "needs more than 0 seconds"},
      {"-1", Loose, "needs at least 0 seconds"},
      {"-.5", Loose, "needs at least 0 seconds"},
      {"2147483.648", Plain, "takes at most 2147483.647 seconds"},
      {"99999999999999999999999", Plain, "takes at most 2147483.647 seconds"},
      {std::string(400, '9'), Plain, "takes at most 2147483.647 seconds"},
      {"86400.001", Loose, "takes at most 86400 seconds"},
      {"-" + std::string(400, '9'), Loose, "needs at least 0 seconds"},
  };
  for (const auto& c : cases) {
    // Stays empty when nothing is thrown, and an empty optional never equals a string, so a text
    // wrongly accepted fails below.
    std::optional<std::string> error;
    try {
      ParseDecimal("--n", c.text, c.rule);
    } catch (const EUsageError& e) {
      error = e.what();
    }
    // The label is cut to 20 characters, since some texts run to 400 and more.
    EXPECT_EQ(error, "--n " + c.what + ", not '" + c.text + "'") << c.text.substr(0, 20);
  }
}

}  // namespace
}  // namespace vemlo

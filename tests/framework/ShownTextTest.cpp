// How error messages quote a text: a NUL shown, a long text cut short.

#include <gtest/gtest.h>

#include <string>

#include "framework/ShownText.h"

namespace vemlo {
namespace {

// Runs ShownText over a table of texts on either side of its 64-character limit and compares each
// result exactly.
TEST(ShownText, ShowsANulAndCutsALongTextAfterWholeCharacters) {
  const std::string euro = "\u20ac";  // three bytes
  std::string euros;
  // 65 characters in 195 bytes, one character over the limit. A cut counted in bytes would fail
  // here, since 64 bytes end inside a character.
  for (size_t i = 0; i < 65; ++i) euros += euro;
  struct TCase {
    const char* What;
    std::string Text;
    std::string Shown;
  };
  // A NUL counts as one character though it is shown as two.
  const TCase cases[] = {
      {"empty", "", ""},
      {"as it is", "c:\\pictures", "c:\\pictures"},
      {"NULs", std::string("\0a\0", 3), "\\0a\\0"},
      {"64 characters", std::string(64, 'x'), std::string(64, 'x')},
      {"65 characters", std::string(65, 'x'), std::string(64, 'x') + "\u2026 (65 bytes)"},
      {"a NUL is one character", std::string(63, 'x') + std::string(2, '\0'),
       std::string(63, 'x') + "\\0\u2026 (65 bytes)"},
      {"three-byte characters", euros, euros.substr(0, 64 * 3) + "\u2026 (195 bytes)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(ShownText(c.Text), c.Shown);
  }
}

}  // namespace
}  // namespace vemlo

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "raster/AsciiCase.h"

namespace vemlo {
namespace {

struct TFoldCase {
  std::string_view A, B;
  bool Equal;
};

TEST(AsciiCase, FoldsOnlyTheAsciiLettersInEveryHelper) {
  using namespace std::string_view_literals;
  const TFoldCase cases[] = {
      {"", "", true},
      {"JPG", "jpg", true},
      {"Software\\Vemlo", "SOFTWARE\\vemlo", true},
      {"Dissolve 1", "dissolve 1", true},
      {"a", "ab", false},               // a prefix is not equal
      {"@[`{", "@[`{", true},           // the neighbours of A-Z and a-z stay as they are
      {"@", "`", false},                // '@' + 32 == '`'
      {"[", "{", false},                // '[' + 32 == '{'
      {"\xC3\x84", "\xC3\xA4", false},  // UTF-8 "Ä" and "ä": not ASCII, not folded
      {"\xC4", "\xE4", false},          // Latin-1 "Ä" and "ä"
      {"a\0B"sv, "A\0b"sv, true},       // a NUL inside is just a byte
  };
  for (const TFoldCase& t : cases) {
    EXPECT_EQ(EqualsIgnoringAsciiCase(t.A, t.B), t.Equal) << '"' << t.A << "\" vs \"" << t.B << '"';
    EXPECT_EQ(AsciiLowered(t.A) == AsciiLowered(t.B), t.Equal) << t.A;
    // Folding keeps the length, and folding twice is folding once.
    EXPECT_EQ(AsciiLowered(t.A).size(), t.A.size());
    EXPECT_EQ(AsciiLowered(AsciiLowered(t.A)), AsciiLowered(t.A));
  }
  for (int c = 0; c < 256; ++c) {
    const char ch = char(c);
    const char expected = c >= 'A' && c <= 'Z' ? char(c + 32) : ch;
    EXPECT_EQ(AsciiLower(ch), expected) << "byte " << c;
  }
}

}  // namespace
}  // namespace vemlo

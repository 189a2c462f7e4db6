/*
 * Checks how ParseStyleList turns a comma-separated text of numbers, ranges and style names into
 * style numbers, and which message it throws for text it can't read. Two parameterized suites
 * share the work: one compares the resulting list including its order, the other compares the
 * exact text of the EStyleListError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/StyleList.h"

namespace vemlo {
namespace {

struct TListCase {
  std::string Text;
  std::vector<TShowStyle> Styles;
};

class StyleListReads : public testing::TestWithParam<TListCase> {};

TEST_P(StyleListReads, TheStylesInTheOrderFirstGiven) {
  EXPECT_EQ(ParseStyleList(GetParam().Text), GetParam().Styles);
}

// Blanks around items and dashes don't count, nor does the case of names. The "fade" case takes
// its expected number from StyleOfName, so it checks agreement with that lookup, not a fixed
// number. In "2,1-3,2" the range adds only 1 and 3, and the last 2 adds nothing.
INSTANTIATE_TEST_SUITE_P(Lists, StyleListReads,
                         testing::Values(TListCase{"7", {7}}, TListCase{"150", {150}},
                                         TListCase{"1-4", {1, 2, 3, 4}}, TListCase{"5-5", {5}},
                                         TListCase{" 3 - 5 , 1", {3, 4, 5, 1}},
                                         TListCase{"fade", {StyleOfName("Fade").value()}},
                                         TListCase{"Expand from right,2", {1, 2}},
                                         TListCase{"EXPAND FROM BOTTOM", {18}},
                                         // Repeats and overlaps keep the first place of each style.
                                         TListCase{"2,1-3,2", {2, 1, 3}}));

class StyleListRefuses : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(StyleListRefuses, WithAMessageThatNamesTheItem) {
  const auto& [text, message] = GetParam();
  try {
    ParseStyleList(text);
    // Reached only when nothing was thrown; an exception of another type leaves the test body and
    // fails it too.
    FAIL() << "'" << text << "' was read";
  } catch (const EStyleListError& error) {
    EXPECT_EQ(error.what(), message);
  }
}

// A number too big for 32 bits still gets the range message. A dash without a number on both sides
// makes no range, so "1-" and "-4" are looked up as names.
INSTANTIATE_TEST_SUITE_P(BadLists, StyleListRefuses,
                         testing::Values(std::pair{"", "an empty item in the list of styles"},
                                         std::pair{"1,,2", "an empty item in the list of styles"},
                                         std::pair{"3,", "an empty item in the list of styles"},
                                         std::pair{"0", "'0': styles are numbered 1 to 150"},
                                         std::pair{"151", "'151': styles are numbered 1 to 150"},
                                         std::pair{"99999999999",
                                                   "'99999999999': styles are numbered 1 to 150"},
                                         std::pair{"0-3", "'0-3': styles are numbered 1 to 150"},
                                         std::pair{"9-2", "'9-2': a range goes from low to high"},
                                         std::pair{"1-", "no style is named '1-'"},
                                         std::pair{"-4", "no style is named '-4'"},
                                         std::pair{"Custom", "'Custom' has no drawing of its own"},
                                         std::pair{"Sparkle", "no style is named 'Sparkle'"}));

}  // namespace
}  // namespace vemlo

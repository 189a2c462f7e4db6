#include <gtest/gtest.h>

#include <string>

#include "framework/StrToInt.h"

namespace vemlo {
namespace {

struct TGoodCase {
  std::string Text;
  int Expected;
};

TEST(StrToInt, ConvertsWholeNumbersInEveryAcceptedForm) {
  const TGoodCase cases[] = {
      {"8", 8},
      {" 12", 12},  // leading spaces are skipped
      {"   0", 0},
      {"007", 7},  // leading zeros
      {"-3", -3},
      {"+7", 7},
      {"$A", 10},
      {"$a", 10},
      {"x1F", 31},
      {"X1f", 31},
      {"0x1F", 31},
      {"0X10", 16},
      {"-$A", -10},
      {" +0x7FFFFFFF", 2147483647},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648},
      {"$80000000", -2147483647 - 1},  // hexadecimal is a 32-bit pattern
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},     // negating the pattern -1
      {"$000000000001", 1},  // many digits, small value
  };
  for (const TGoodCase& c : cases) {
    SCOPED_TRACE("text \"" + c.Text + "\"");
    EXPECT_EQ(StrToInt(c.Text), c.Expected);
  }
}

TEST(StrToInt, RejectsEverythingElseNamingTheText) {
  const std::string cases[] = {
      "",     // empty
      "   ",  // blanks only
      "8s",   // trailing garbage
      "1 ",   // trailing blank
      "\t1",  // a tab is not skipped
      "1 2",
      "- 1",  // blank between sign and digits
      "+-1",
      "--1",
      "-",
      "$",
      "0x",
      "x",
      "$G",
      "0xZ",
      "1.5",
      "1e3",
      "0b101",
      "$-1",
      "2147483648",  // one past the largest
      "-2147483649",
      "$100000000",  // 33 bits
      "99999999999999999999999",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE("text \"" + text + "\"");
    try {
      StrToInt(text);
      ADD_FAILURE() << "converted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace vemlo

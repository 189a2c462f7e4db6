// UTF-16 (either byte order) to UTF-8 and back: characters of one to four UTF-8 bytes, and
// damaged input in either direction.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/Utf16.h"

namespace vemlo {
namespace {

// Checks EncodeUtf16 and DecodeUtf16 against byte sequences written out in tables. Decoding fills
// a string and returns the byte offset of the first flaw, or npos if there is none; encoding has
// no such report, so damage shows only as U+FFFD in its output. Both work in little-endian order
// unless told otherwise.
const std::string Replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

TEST(Utf16, WellFormedTextRoundTrips) {
  struct TCase {
    std::string Utf8;
    std::vector<uint8_t> Utf16;
  };
  const TCase cases[] = {
      {"", {}},
      {"A", {0x41, 0x00}},
      {"\xC3\xA9", {0xE9, 0x00}},                      // U+00E9, two UTF-8 bytes
      {"\xE2\x82\xAC", {0xAC, 0x20}},                  // U+20AC, three
      {"\xF0\x9F\x98\x80", {0x3D, 0xD8, 0x00, 0xDE}},  // U+1F600, a surrogate pair
      {"c:\\\r\n", {'c', 0, ':', 0, '\\', 0, '\r', 0, '\n', 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Utf8);
    EXPECT_EQ(EncodeUtf16(c.Utf8), c.Utf16);
    std::string decoded;
    EXPECT_EQ(DecodeUtf16(c.Utf16, decoded, TUtf16End::WholeSpan), std::string::npos);
    EXPECT_EQ(decoded, c.Utf8);
    // Big-endian: the two bytes of every unit the other way round.
    std::vector<uint8_t> bigEndian = c.Utf16;
    // Turns 41 00 into 00 41. The bound is i + 1 < size because size() - 1 would wrap around for
    // the empty case.
    for (size_t i = 0; i + 1 < bigEndian.size(); i += 2) std::swap(bigEndian[i], bigEndian[i + 1]);
    EXPECT_EQ(EncodeUtf16(c.Utf8, TUtf16Order::BigEndian), bigEndian);
    std::string decodedBigEndian;
    EXPECT_EQ(
        DecodeUtf16(bigEndian, decodedBigEndian, TUtf16End::WholeSpan, TUtf16Order::BigEndian),
        std::string::npos);
    EXPECT_EQ(decodedBigEndian, c.Utf8);
  }
}

TEST(Utf16, FlawsBecomeReplacementCharactersAndTheFirstIsLocated) {
  struct TCase {
    const char* What;
    std::vector<uint8_t> Utf16;
    TUtf16End End;
    std::string Utf8;
    size_t Flaw;
  };
  // Flaw counts bytes, not units: a bad second unit is at 2. A lone high surrogate uses up only
  // its own two bytes, so the 41 00 after it still decodes as "A". With FirstNul the NUL ends the
  // text and is not part of it.
  const TCase cases[] = {
      {"lone high surrogate", {0x3D, 0xD8, 0x41, 0x00}, TUtf16End::WholeSpan, Replacement + "A", 0},
      {"lone low surrogate", {0x41, 0x00, 0x00, 0xDE}, TUtf16End::WholeSpan, "A" + Replacement, 2},
      {"odd last byte", {0x41, 0x00, 0x42}, TUtf16End::WholeSpan, "A" + Replacement, 2},
      {"NUL inside, whole span",
       {0x41, 0, 0, 0, 0x42, 0},
       TUtf16End::WholeSpan,
       std::string("A\0B", 3),
       std::string::npos},
      {"NUL inside, to the NUL",
       {0x41, 0, 0, 0, 0x42, 0},
       TUtf16End::FirstNul,
       "A",
       std::string::npos},
      {"flaw after the NUL is not read",
       {0x41, 0, 0, 0, 0x00, 0xDE},
       TUtf16End::FirstNul,
       "A",
       std::string::npos},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::string decoded;
    EXPECT_EQ(DecodeUtf16(c.Utf16, decoded, c.End), c.Flaw);
    EXPECT_EQ(decoded, c.Utf8);
  }
}

TEST(Utf16, BytesThatAreNotUtf8EncodeAsReplacementCharacters) {
  const std::vector<uint8_t> replacement = {0xFD, 0xFF};
  struct TCase {
    const char* What;
    std::string Utf8;
    int Replacements;  // each U+FFFD, before a closing "A"
  };
  // One replacement for each bad byte, not for each damaged sequence: E2 82 cut short gives two.
  // The literals are split before "A" because a hexadecimal escape would take the A as another
  // digit.
  const TCase cases[] = {
      {"Latin-1 byte",
       "\xE9"
       "A",
       1},
      {"overlong NUL",
       "\xC0\x80"
       "A",
       2},
      {"surrogate in UTF-8",
       "\xED\xA0\x80"
       "A",
       3},
      {"cut short",
       "\xE2\x82"
       "A",
       2},
      {"beyond U+10FFFF",
       "\xF4\x90\x80\x80"
       "A",
       4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<uint8_t> expected;
    for (int i = 0; i < c.Replacements; ++i)
      expected.insert(expected.end(), replacement.begin(), replacement.end());
    // The "A" must survive in each case, which shows that the encoder picks up again right after
    // the damage.
    expected.insert(expected.end(), {0x41, 0x00});
    EXPECT_EQ(EncodeUtf16(c.Utf8), expected);
  }
}

}  // namespace
}  // namespace vemlo

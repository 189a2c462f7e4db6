/*
 * Checks the limits CheckPictureSize puts on a picture before memory is taken for it. Each case is
 * a size that is either accepted silently or refused with an ECodecError whose message names the
 * format, both sides and the limit broken. Empty pictures pass only when the caller allows them,
 * and negative sides do not pass even then.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "codecs/CodecError.h"
#include "codecs/PictureSize.h"

namespace vemlo {
namespace {

struct TSizeCase {
  int64_t Width;
  int64_t Height;
  TEmptyPicture Empty;
  const char* Error;  // nullptr: accepted; otherwise a part of the message
};

void PrintTo(const TSizeCase& c, std::ostream* os) {
  *os << c.Width << "x" << c.Height << (c.Empty == TEmptyPicture::Allowed ? "_empty_allowed" : "");
}

class PictureSizeTest : public testing::TestWithParam<TSizeCase> {};

TEST_P(PictureSizeTest, AcceptsOrRefusesWithDimensionsNamed) {
  const TSizeCase& c = GetParam();
  if (c.Error == nullptr) {
    EXPECT_NO_THROW(CheckPictureSize("BMP", c.Width, c.Height, c.Empty));
    return;
  }
  try {
    CheckPictureSize("BMP", c.Width, c.Height, c.Empty);
    FAIL() << "accepted " << c.Width << " x " << c.Height;
  } catch (const ECodecError& e) {
    const std::string text = e.what();
    // The sides appear in the message as they were passed in, also when negative or beyond 32
    // bits.
    EXPECT_NE(
        text.find("BMP picture size " + std::to_string(c.Width) + " x " + std::to_string(c.Height)),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(c.Error), std::string::npos) << text;
  }
}

constexpr auto Refused = TEmptyPicture::Refused;
constexpr auto Allowed = TEmptyPicture::Allowed;

// At 4 bytes a pixel, 16384 x 8192 is exactly 536,870,912 bytes, and one more row is refused. For
// sides of 2^40 the product, 2^80, overflows 64 bits, so the limit on a side has to be checked
// before multiplying.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureSizeTest,
    testing::Values(TSizeCase{1, 1, Refused, nullptr}, TSizeCase{32767, 1, Refused, nullptr},
                    TSizeCase{32767, 4096, Refused, nullptr},  // 536,854,528 bytes
                    TSizeCase{16384, 8192, Refused, nullptr},  // exactly 512 MiB
                    TSizeCase{16384, 8193, Refused, "512 MiB"},
                    TSizeCase{32767, 4097, Refused, "512 MiB"},
                    TSizeCase{20000, 20000, Refused, "512 MiB"},
                    TSizeCase{32768, 1, Refused, "32767"}, TSizeCase{40000, 1, Refused, "32767"},
                    TSizeCase{1, 40000, Refused, "32767"},
                    TSizeCase{int64_t{1} << 40, int64_t{1} << 40, Refused, "32767"},
                    TSizeCase{0, 0, Refused, "invalid"}, TSizeCase{0, 7, Refused, "invalid"},
                    TSizeCase{7, 0, Refused, "invalid"}, TSizeCase{0, 0, Allowed, nullptr},
                    TSizeCase{0, 7, Allowed, nullptr}, TSizeCase{-1, 5, Allowed, "invalid"},
                    TSizeCase{5, -2147483648LL, Allowed, "invalid"}));

}  // namespace
}  // namespace vemlo

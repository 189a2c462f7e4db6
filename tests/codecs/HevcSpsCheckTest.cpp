/*
 * Checks that HevcConfigFault names the parameter in an hvcC payload that libde265 would refuse,
 * and gives an empty string where there is nothing to report. The tests start from the sound
 * defaults of THevcSpsMaker, change a few fields, let Nal() write the unit and HvcC() wrap it,
 * then compare the whole message. The table varies the parameters themselves; the tests after it
 * deal with the bytes around them: emulation prevention, cut units, several units in one payload,
 * and wrong counts and lengths.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "HevcSpsMaker.h"
#include "codecs/HevcSpsCheck.h"

namespace vemlo {
namespace {

using test::HvcC;
using test::THevcSpsMaker;

// Change edits a maker that still holds its sound defaults, so a row lists only what differs from
// them. Fault is the exact message, empty when no fault may be reported.
struct TSpsCase {
  const char* Name;
  std::function<void(THevcSpsMaker&)> Change;
  const char* Fault;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TSpsCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const TSpsCase& c, std::ostream* os) {
  *os << c.Name;
}

class HevcSpsCheckTest : public testing::TestWithParam<TSpsCase> {};

TEST_P(HevcSpsCheckTest, FindsWhatLibde265WouldRefuse) {
  THevcSpsMaker maker;
  GetParam().Change(maker);
  EXPECT_EQ(HevcConfigFault(HvcC({maker.Nal()})), GetParam().Fault);
}

const char* const NotWholeBlocks = " is not a whole number of coding blocks";
const char* const TooDeep = "the transform hierarchy is deeper than a coding tree block allows";
const char* const TbOverCb = "the smallest transform block is larger than a coding block";
const char* const TbOverCtb =
    "the largest transform block is larger than 32 or a coding tree block";

// Several cases stand on either side of a limit: 4 and 5 levels, 16 and 17 bits, 32760 and 32768
// wide. Both of those widths are multiples of 8, so only the size limit tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, HevcSpsCheckTest,
    testing::Values(TSpsCase{"Sound", [](THevcSpsMaker&) {}, ""},
                    TSpsCase{"Width36", [](THevcSpsMaker& m) { m.Width = 36; },
                             "the picture size 36 x 64 is not a whole number of coding blocks"},
                    TSpsCase{"Height20", [](THevcSpsMaker& m) { m.Height = 20; },
                             "the picture size 64 x 20 is not a whole number of coding blocks"},
                    // Coding blocks of 16: 40 is five blocks of 8, not of 16.
                    TSpsCase{"Width40Blocks16",
                             [](THevcSpsMaker& m) {
                               m.Width = 40;
                               m.MinCbLog2 = 4;
                             },
                             "the picture size 40 x 64 is not a whole number of coding blocks"},
                    // Blocks of 64 to 4 leave room for 4 levels.
                    TSpsCase{"InterDepth4", [](THevcSpsMaker& m) { m.DepthInter = 4; }, ""},
                    TSpsCase{"InterDepth5", [](THevcSpsMaker& m) { m.DepthInter = 5; }, TooDeep},
                    TSpsCase{"IntraDepth5", [](THevcSpsMaker& m) { m.DepthIntra = 5; }, TooDeep},
                    TSpsCase{"SmallestTransformOverCodingBlock",
                             [](THevcSpsMaker& m) {
                               // Transform blocks of 16 against coding blocks of 8. The largest is
                               // 16 too, within both 32 and the tree block of 64, so no other rule
                               // is broken.
                               m.MinTbLog2 = 4;
                               m.MaxTbLog2 = 4;
                             },
                             TbOverCb},
                    TSpsCase{"LargestTransform64", [](THevcSpsMaker& m) { m.MaxTbLog2 = 6; },
                             TbOverCtb},
                    TSpsCase{"LargestTransformOverTree",
                             [](THevcSpsMaker& m) {
                               // Tree blocks of 16 under the default largest transform of 32. The
                               // depths go to 0 so that the hierarchy cannot be the fault found.
                               m.CtbLog2 = 4;
                               m.DepthInter = m.DepthIntra = 0;
                             },
                             TbOverCtb},
                    TSpsCase{"LumaDepth16", [](THevcSpsMaker& m) { m.BitDepthLuma = 16; }, ""},
                    TSpsCase{"LumaDepth17", [](THevcSpsMaker& m) { m.BitDepthLuma = 17; },
                             "a bit depth of 17 is outside 8 to 16"},
                    TSpsCase{"ChromaDepth40", [](THevcSpsMaker& m) { m.BitDepthChroma = 40; },
                             "a bit depth of 40 is outside 8 to 16"},
                    // CheckPictureSize's limits: 32767 a side, 512 MiB of 32-bit pixels.
                    TSpsCase{"Width32760", [](THevcSpsMaker& m) { m.Width = 32760; }, ""},
                    TSpsCase{"Width32768", [](THevcSpsMaker& m) { m.Width = 32768; },
                             "the picture size 32768 x 64 is larger than a picture may be"},
                    TSpsCase{"Side11584",
                             [](THevcSpsMaker& m) {
                               // 1448 blocks of 8, and 114,688 bytes below 512 MiB.
                               m.Width = 11584;  // 536,756,224 bytes
                               m.Height = 11584;
                             },
                             ""},
                    TSpsCase{"Side11592",
                             [](THevcSpsMaker& m) {
                               // The next multiple of 8 after 11584, already 626,944 bytes over.
                               m.Width = 11592;  // 537,497,856 bytes
                               m.Height = 11592;
                             },
                             "the picture size 11592 x 11592 is larger than a picture may be"},
                    // The fields after the profiles and the buffering of sub-layers are
                    // found where they are.
                    TSpsCase{"SubLayersWithProfiles",
                             [](THevcSpsMaker& m) {
                               // Nal() then writes 16 bits of flags and padding and three profiles
                               // of 96 bits ahead of the width. Skipping any other amount would
                               // misread the 36.
                               m.MaxSubLayersMinus1 = 3;
                               m.SubLayerProfiles = true;
                               m.Width = 36;
                             },
                             "the picture size 36 x 64 is not a whole number of coding blocks"},
                    TSpsCase{"SubLayersLastOrderingOnly",
                             [](THevcSpsMaker& m) {
                               // With the flag off, one set of three ordering values is written,
                               // not seven. The coding block size that the height is measured
                               // against comes after them.
                               m.MaxSubLayersMinus1 = 6;
                               m.EverySubLayerOrdering = false;
                               m.Height = 36;
                             },
                             "the picture size 64 x 36 is not a whole number of coding blocks"},
                    TSpsCase{"ConformanceWindowAnd444",
                             [](THevcSpsMaker& m) {
                               // The window adds four values and format 3 adds one bit, all ahead
                               // of the depth that is at fault here.
                               m.ConformanceWindow = true;
                               m.ChromaFormat = 3;
                               m.DepthIntra = 5;
                             },
                             TooDeep},
                    // libde265 passes over units of other layers.
                    TSpsCase{"OtherLayer",
                             [](THevcSpsMaker& m) {
                               // 33 needs both header bytes: its top bit goes into the first,
                               // giving 67, and the rest into the second, giving 9. The width of
                               // 36 would be reported in layer 0.
                               m.LayerId = 33;
                               m.Width = 36;
                             },
                             ""},
                    // Refused quietly by libde265 before its checks.
                    TSpsCase{"ChromaFormat4",
                             [](THevcSpsMaker& m) {
                               m.ChromaFormat = 4;
                               m.Width = 36;
                             },
                             ""}));

TEST(HevcSpsCheckTest, EmulationPreventionBytesAreTakenOut) {
  // The general profile's 44 zero bits make 00 00 00 in the payload.
  THevcSpsMaker maker;
  // The width is written after the profile, so a prevention byte left in would shift it by 8 bits.
  maker.Width = 36;
  const std::vector<uint8_t> nal = maker.Nal();
  bool prevented = false;
  // The search starts past the two header bytes. Nal() puts a 3 before any byte up to 3 that
  // follows two zeros, so 00 00 03 can only be an inserted one.
  for (size_t i = 2; i + 2 < nal.size(); ++i) {
    prevented = prevented || (nal[i] == 0 && nal[i + 1] == 0 && nal[i + 2] == 3);
  }
  // Without an inserted byte the check below would pass and prove nothing.
  ASSERT_TRUE(prevented);
  EXPECT_EQ(HevcConfigFault(HvcC({nal})),
            "the picture size 36 x 64 is not a whole number of coding blocks");
}

// An SPS cut anywhere before the checked fields cannot be read that far:
// libde265 gives up on it too, quietly.
TEST(HevcSpsCheckTest, CutParameterSetsAreLeftToTheDecoder) {
  THevcSpsMaker maker;
  maker.Width = 36;
  const std::vector<uint8_t> nal = maker.Nal();
  // The unit has 27 bytes, so the longest cut keeps 20 and ends one bit into the height. Length 0
  // gives an empty unit, which HvcC() files under type 0.
  for (size_t length = 0; length + 6 < nal.size(); ++length) {
    const std::vector<uint8_t> cut(nal.begin(), nal.begin() + long(length));
    EXPECT_EQ(HevcConfigFault(HvcC({cut})), "") << "cut to " << length << " bytes";
  }
}

TEST(HevcSpsCheckTest, EveryUnitIsChecked) {
  THevcSpsMaker sound, damaged;
  damaged.Height = 20;
  // A unit of type 32 in front, then a sound SPS: neither may end the search before the damaged
  // one.
  const std::vector<uint8_t> vps = {32 << 1, 1, 0x0C, 0x01};
  EXPECT_EQ(HevcConfigFault(HvcC({vps, sound.Nal(), damaged.Nal()})),
            "the picture size 64 x 20 is not a whole number of coding blocks");
}

// The hvcC payload itself damaged: counts and lengths past its end.
TEST(HevcSpsCheckTest, DamagedConfigurationIsReadOnlyAsFarAsItGoes) {
  THevcSpsMaker damaged;
  damaged.Width = 36;
  const std::vector<uint8_t> whole = HvcC({damaged.Nal()});
  std::vector<uint8_t> moreArrays = whole;
  // Byte 22, after the 22 fixed bytes, counts the arrays. Only one is there, and its fault must
  // still be found.
  moreArrays[22] = 200;
  std::vector<uint8_t> longerUnit = whole;
  // Bytes 23 to 25 are the array's type and unit count. The length of 27, 0x001B, becomes 0xFF1B,
  // or 65307, far past the end, so the unit is not read.
  longerUnit[26] = 0xFF;  // the unit's length, high byte
  EXPECT_EQ(HevcConfigFault(moreArrays),
            "the picture size 36 x 64 is not a whole number of coding blocks");
  EXPECT_EQ(HevcConfigFault(longerUnit), "");
  // Even the longest cut leaves the unit one byte short of its stated length, so no cut may report
  // the width.
  for (size_t length = 0; length < whole.size(); ++length) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
    EXPECT_EQ(HevcConfigFault(cut), "") << "cut to " << length << " bytes";
  }
}

}  // namespace
}  // namespace vemlo

// Small files whose headers claim far more than they hold (tests/data/codecs/
// hostile, see the README there). Each must be refused with a clear error
// and without allocating what its header claims: every one of them used to
// take half a gigabyte or more before failing or decoding.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "codecs/BmpDecoder.h"
#include "codecs/CodecError.h"
#include "codecs/HeifDecoder.h"
#include "codecs/IcoDecoder.h"
#include "codecs/JpegDecoder.h"
#include "codecs/PngDecoder.h"

namespace vemlo {
namespace {

// Far below any of the claimed pictures (500 MB and more), far above what
// reading headers takes.
constexpr int64_t MostGrowthKiB = 64 << 10;

struct THostileFile {
  const char* File;
  TBitmap (*Decode)(std::span<const uint8_t>);
  const char* Error;  // how the message starts
};

void PrintTo(const THostileFile& h, std::ostream* os) {
  *os << h.File;
}

class HostileInputTest : public testing::TestWithParam<THostileFile> {};

TEST_P(HostileInputTest, RefusedWithoutAllocatingWhatTheHeaderClaims) {
  const THostileFile& h = GetParam();
  const std::vector<uint8_t> data = test::DataFile(std::string("hostile/") + h.File);
  ASSERT_FALSE(data.empty());
  ASSERT_LE(data.size(), 4096u);
  std::string error;
  const std::optional<int64_t> growth = test::PeakMemoryGrowthKiB([&] {
    try {
      h.Decode(data);
    } catch (const ECodecError& e) {
      error = e.what();
    }
  });
  EXPECT_EQ(error.rfind(h.Error, 0), 0u) << error;
  ASSERT_TRUE(growth.has_value()) << "/proc/self/clear_refs or VmHWM is not available";
  EXPECT_LT(*growth, MostGrowthKiB) << "peak memory grew by " << *growth << " KiB";
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileInputTest,
    testing::Values(
        // A chunk that claims 1,979,711,525 bytes in a 176-byte file.
        THostileFile{"png-text-2gb.png", DecodePng, "PNG error: the data is cut short"},
        THostileFile{"png-ztxt-2gb.png", DecodePng, "PNG error: the data is cut short"},
        THostileFile{"png-iccp-2gb.png", DecodePng, "PNG error: the data is cut short"},
        THostileFile{"ico-png-text-2gb.ico", DecodeIco,
                     "PNG image in icon file: PNG error: the data is cut short"},
        THostileFile{"png-11500.png", DecodePng,
                     "PNG picture size 11500 x 11500 is more than the file can hold"},
        THostileFile{"ico-png-11500.ico", DecodeIco,
                     "PNG image in icon file: icon picture size 11500 x 11500 is more than the "
                     "file can hold"},
        THostileFile{"jpeg-11500.jpg", DecodeJpeg,
                     "JPEG picture size 11500 x 11500 is more than the file can hold"},
        THostileFile{"bmp-11400-nopixels.bmp", DecodeBmp,
                     "BMP pixel data is cut short: 64980000 bytes needed, 0 present"},
        THostileFile{"rle8-11500-cut.bmp", DecodeBmp, "BMP RLE data is cut short at stored row 10"},
        THostileFile{"rle8-11500-ended.bmp", DecodeBmp,
                     "BMP picture size 11500 x 11500 is more than the file can hold: its 942 "
                     "bytes of RLE data can set at most 120105 pixels"},
        // libheif allocates a grid's canvas at the size the grid's data gives.
        THostileFile{"heif-grid-in-second-meta.heic", DecodeHeif,
                     "HEIF error: a grid or overlay of 28000 x 28000 is larger than the image, "
                     "13 x 7"},
        THostileFile{"heif-grid-past-idat.heic", DecodeHeif,
                     "HEIF error: the size of a grid or overlay cannot be read"}));

}  // namespace
}  // namespace vemlo

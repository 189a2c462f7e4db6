// What a caller learns of a picture file before it is decoded, against what
// the decoder then makes of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"
#include "codecs/JpegEncoder.h"
#include "codecs/PictureCodecs.h"
#include "codecs/PictureFile.h"
#include "codecs/PngEncoder.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// An EXIF segment with orientation 6 (turned a quarter), put after the
// start of image.
std::vector<uint8_t> Turned(std::vector<uint8_t> jpeg) {
  // The length field says 34: its own 2 bytes and the 32 that follow, leaving out the FF E1
  // marker. The TIFF part is big-endian (MM), with one directory at offset 8 whose single entry is
  // tag 0x0112, a SHORT of value 6.
  const uint8_t exif[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0,    'M', 'M',
                          0,    42,   0, 0,  0,   8,   0,   1,   1, 0x12, 0,   3,
                          0,    0,    0, 1,  0,   6,   0,   0,   0, 0,    0,   0};
  // The 2 bytes skipped are the JPEG start marker, which has to stay first.
  jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
  return jpeg;
}

TEST(ReadDecodedHeader, AJpegsSizeIsTheOneDecodedForTheBox) {
  const std::vector<uint8_t> plain = EncodeJpeg(test::RandomPicture(400, 300, 3), 90);
  const TPictureCodec& codec = *PictureCodecOfExtension("jpg");
  struct TCase {
    int FitWidth, FitHeight;
  };
  for (const std::vector<uint8_t>& jpeg : {plain, Turned(plain)}) {
    // 100 x 75 is exactly a quarter of the picture, 399 x 1 is one pixel short of its width, and
    // 1000 x 1000 is larger than it.
    for (const TCase c : {TCase{0, 0}, TCase{100, 75}, TCase{60, 60}, TCase{399, 1}, TCase{49, 80},
                          TCase{1000, 1000}}) {
      const TDecodeHints hints{c.FitWidth, c.FitHeight};
      const std::optional<TPictureHeader> header = ReadDecodedHeader(codec, jpeg, hints);
      ASSERT_TRUE(header.has_value());
      const TBitmap decoded = DecodePicture(TPictureFormat::Jpeg, jpeg, hints);
      // The header gives the size as stored; a quarter turn swaps it.
      const bool turned = jpeg.size() != plain.size();
      // For the turned file the stored width is compared with the decoded height, since the
      // decoder has already applied the orientation.
      EXPECT_EQ(header->Width, turned ? decoded.Height() : decoded.Width())
          << c.FitWidth << " x " << c.FitHeight << (turned ? " turned" : "");
      EXPECT_EQ(header->Height, turned ? decoded.Width() : decoded.Height())
          << c.FitWidth << " x " << c.FitHeight << (turned ? " turned" : "");
      // The unturned file with the same box gives the base figure. Turning adds 4 bytes a decoded
      // pixel, so 480000 for all of 400 x 300.
      const uint64_t plainDecoder = ReadDecodedHeader(codec, plain, hints)->DecoderBytes;
      EXPECT_EQ(header->DecoderBytes,
                plainDecoder + (turned ? uint64_t(decoded.Width()) * decoded.Height() * 4 : 0));
    }
  }
  // Other formats are decoded whole.
  const std::vector<uint8_t> png = EncodePng(TBitmap(400, 300));
  // The 100 x 75 box must leave the PNG's header at 400 x 300.
  const std::optional<TPictureHeader> header =
      ReadDecodedHeader(*PictureCodecOfExtension("png"), png, {100, 75});
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->Width, 400);
  EXPECT_EQ(header->Height, 300);
}

class ReadPictureFileCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test processes running at the same time out of each
    // other's directories.
    dir = fs::temp_directory_path() /
          ("vemlo-picture-check-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that ended before TearDown may have left files under the same name.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    WriteFileAtomically(path, bytes);
  }

  fs::path dir;
};

TEST_F(ReadPictureFileCheck, SeesTheSizeDecodedAndTheFileBeforeDecoding) {
  const std::vector<uint8_t> jpeg = EncodeJpeg(test::RandomPicture(400, 300, 4), 90);
  Write(dir / "p.jpg", jpeg);
  std::vector<TPictureFileFacts> seen;
  const TBitmap picture = ReadPictureFile(dir / "p.jpg", {100, 75},
                                          [&](const TPictureFileFacts& f) { seen.push_back(f); });
  // A fatal check, because seen[0] is read next; it also shows that the callback ran once.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Width, picture.Width());
  EXPECT_EQ(seen[0].Height, picture.Height());
  // Without this the test would also pass if the box were ignored and both sides said 400.
  EXPECT_EQ(picture.Width(), 100);
  EXPECT_EQ(seen[0].FileBytes, jpeg.size());
}

// A refusal comes before the decoder: its error, not the decoder's, and a
// file whose header cannot be read goes to the decoder unchecked.
TEST_F(ReadPictureFileCheck, ARefusalComesBeforeTheDecoder) {
  std::vector<uint8_t> cut = EncodePng(TBitmap(40, 30));
  // The PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes keep the size readable.
  cut.resize(40);  // the header and no data
  Write(dir / "cut.png", cut);
  Write(dir / "bad.png", {'n', 'o'});
  int calls = 0;
  const auto refuse = [&](const TPictureFileFacts& f) {
    ++calls;
    // The message carries the size, so the test can tell that the callback had the header's values
    // when it threw.
    throw std::runtime_error("refused " + std::to_string(f.Width) + " x " +
                             std::to_string(f.Height));
  };
  try {
    ReadPictureFile(dir / "cut.png", {}, refuse);
    ADD_FAILURE() << "not refused";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "refused 40 x 30");
  }
  try {
    ReadPictureFile(dir / "bad.png", {}, refuse);
    ADD_FAILURE() << "decoded";
  } catch (const ECodecError& e) {
    // rfind from position 0 finds the text at the start or nowhere, so this is a prefix test.
    EXPECT_EQ(std::string(e.what()).rfind("Not a PNG file", 0), 0u) << e.what();
  }
  // The one call was for cut.png; bad.png went to the decoder without reaching the callback.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vemlo

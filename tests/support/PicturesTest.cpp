// The picture comparison every test program uses: when two pictures differ it
// leaves them on disk, where its message says, and when they are equal it
// writes nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "codecs/FileBytes.h"
#include "codecs/PngDecoder.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// A fresh folder named in VEMLO_TEST_OUTPUT_DIR for the life of a test.
class OutputFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = fs::temp_directory_path() / ("vemlo-pictures-test-" + std::to_string(getpid()));
    fs::remove_all(FFolder);
    setenv("VEMLO_TEST_OUTPUT_DIR", FFolder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VEMLO_TEST_OUTPUT_DIR");
    fs::remove_all(FFolder);
  }

  // The one file in the folder whose name ends in suffix.
  fs::path OnlyFileEndingIn(const std::string& suffix) const {
    fs::path found;
    int count = 0;
    if (fs::exists(FFolder))
      for (const auto& entry : fs::directory_iterator(FFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
          found = entry.path();
          ++count;
        }
      }
    EXPECT_EQ(count, 1) << suffix;
    return found;
  }

  fs::path FFolder;
};

// The blue, green and red bytes of every pixel; PNG keeps no more.
TBitmap ColourOnly(const TBitmap& b) {
  TBitmap c(b.Width(), b.Height());
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) c.At(x, y) = b.At(x, y) & 0x00FFFFFF;
  return c;
}

TBitmap ReadPng(const fs::path& path) {
  return ColourOnly(DecodePng(ReadFileBytes(path)));
}

TEST_F(OutputFolderTest, DifferingPicturesAreWrittenAndNamed) {
  const TBitmap expected = test::RandomPicture(7, 3, 5);
  TBitmap actual = expected;
  actual.At(4, 2) = ~expected.At(4, 2);

  const ::testing::AssertionResult result = test::SameBitmap(actual, expected);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("first difference at (4, 2)"), std::string::npos) << message;

  const fs::path actualFile = OnlyFileEndingIn("-actual.png");
  const fs::path expectedFile = OnlyFileEndingIn("-expected.png");
  const fs::path differencesFile = OnlyFileEndingIn("-differences.png");
  for (const fs::path& file : {actualFile, expectedFile, differencesFile})
    EXPECT_NE(message.find(file.string()), std::string::npos) << file << " in " << message;
  EXPECT_TRUE(test::SamePixels(ReadPng(actualFile), ColourOnly(actual)));
  EXPECT_TRUE(test::SamePixels(ReadPng(expectedFile), ColourOnly(expected)));
  // Red where the pictures differ, the expected picture at a quarter elsewhere.
  const TBitmap differences = ReadPng(differencesFile);
  ASSERT_EQ(differences.Width(), 7);
  ASSERT_EQ(differences.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(differences.At(x, y),
                x == 4 && y == 2 ? 0x00FF0000u : (expected.At(x, y) >> 2) & 0x003F3F3Fu)
          << x << ", " << y;
}

TEST_F(OutputFolderTest, PicturesOfDifferentSizesAreWrittenAsTheyAre) {
  const TBitmap actual = test::RandomPicture(4, 2, 1);
  const TBitmap expected = test::RandomPicture(2, 5, 2);
  const ::testing::AssertionResult result = test::SameBitmap(actual, expected);
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("size 4x2, expected 2x5"), std::string::npos);
  EXPECT_TRUE(test::SamePixels(ReadPng(OnlyFileEndingIn("-actual.png")), ColourOnly(actual)));
  EXPECT_TRUE(test::SamePixels(ReadPng(OnlyFileEndingIn("-expected.png")), ColourOnly(expected)));
}

TEST_F(OutputFolderTest, EqualPicturesWriteNothing) {
  const TBitmap picture = test::RandomPicture(5, 5, 3);
  EXPECT_TRUE(test::SameBitmap(picture, TBitmap(picture)));
  EXPECT_FALSE(fs::exists(FFolder) && !fs::is_empty(FFolder));
}

}  // namespace
}  // namespace vemlo

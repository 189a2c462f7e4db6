// The slideshow's files and memory: what stands where its pictures go, and
// pictures that would take more memory than it may have.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/EmbeddedPictures.h"
#include "app/Unit1.h"
#include "codecs/BmpEncoder.h"
#include "effects/Random.h"
#include "framework/Application.h"
#include "framework/Resources.h"
#include "tests/app/SlideshowFixture.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// Puts awkward things in the slideshow's way and checks what it does about them. The fixture
// supplies the scratch root, the application and the recorded message boxes; the helpers here read
// and write whole files in binary. Files are arranged on disk first, since the form looks at them
// in Start or LoadPictureList, and the form is then judged by the disk, its current name and the
// boxes.
class SlideshowFiles : public test::Slideshow {
 protected:
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error, so a missing picture shows
    // up as a mismatch in the comparison.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  }
};

TEST_F(SlideshowFiles, WhatStandsWhereAPictureGoesIsReplacedAndNothingOutsideIsTouched) {
  fs::create_directories(Pictures());
  std::ofstream(root / "precious.txt") << "keep me";
  // Writing into a FIFO would wait for a reader for ever; writing through a
  // link would overwrite what it points at.
  ASSERT_EQ(::mkfifo((Pictures() / "01.jpg").c_str(), 0666), 0);
  fs::create_symlink(root / "precious.txt", Pictures() / "02.jpg");
  fs::create_symlink(root / "nowhere.jpg", Pictures() / "03.jpg");
  Start();
  EXPECT_TRUE(boxTexts.empty()) << boxTexts.front();
  for (int n = 1; n <= 3; ++n) {
    const fs::path path = form->PicturePath(n);
    // symlink_status does not follow links, so a link left in place fails here even when it points
    // at a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
    const auto resource = FindResource(EmbeddedPictures(), "SRC" + std::to_string(n), "JPEG");
    EXPECT_EQ(Contents(path), std::string(resource.begin(), resource.end())) << path;
  }
  EXPECT_EQ(Contents(root / "precious.txt"), "keep me");
  // Writing through the dangling 03.jpg would have created this file.
  EXPECT_FALSE(fs::exists(root / "nowhere.jpg"));
  EXPECT_EQ(form->CurrentName(), "01.jpg");
}

TEST_F(SlideshowFiles, APictureTooLargeForMemoryIsRefusedByNameAndSizeOnceAndPassedOver) {
  Start();
  struct TCase {
    std::string Name;
    std::vector<uint8_t> Bytes;
    std::string Size;
  };
  const TCase cases[] = {
      {"b.jpg", test::HugeGreyJpeg(), "11500 x 11500"},
      {"b.bmp", test::HugeRleBmp(), "11500 x 11500"},
      {"b.ico", test::IconWithPngOf(11500, 11500), "11500 x 11500"},
      {"b.BMP", test::HugeBmpWithoutPixels(), "11400 x 11400"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The case's index, taken from its address, gives each case its own folder, so no earlier
    // case's files join the list; c has to stay a reference for the subtraction to work.
    const fs::path folder = root / ("case-" + std::to_string(&c - cases));
    fs::create_directories(folder);
    WriteBmp(test::CoordinatePicture(8, 6, 1), folder / "a.bmp");
    Write(folder / c.Name, c.Bytes);
    WriteBmp(test::CoordinatePicture(8, 6, 2), folder / "c.bmp");
    form->LoadPictureList(folder.string());
    boxTexts.clear();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
      // Guarded turns what the tick throws into a message box, so the loop goes on after the
      // refusal.
      app->Guarded([&] { form->Timer1Timer(form); });
      shown.push_back(form->CurrentName());
    }
    // Tick 2 reaches the large picture and leaves no current name; tick 3 goes on to c.bmp and
    // tick 4 wraps round to a.bmp.
    EXPECT_EQ(shown, (std::vector<std::string>{"a.bmp", "", "c.bmp", "a.bmp"}));
    ASSERT_EQ(boxTexts.size(), 1u);
    const std::string start = "Picture \"" + (folder / c.Name).string() +
                              "\" is too large to show: " + c.Size +
                              " pixels would take the slideshow to ";
    // Only the start and the end of the text are compared; the amount of memory between them is
    // left open.
    EXPECT_EQ(boxTexts[0].substr(0, start.size()), start) << boxTexts[0];
    EXPECT_TRUE(boxTexts[0].ends_with(" MiB of memory, above its limit of 1536 MiB"))
        << boxTexts[0];
    EXPECT_EQ(form->TransitionView1->Picture().Width(), 8);  // the last picture shown stays
  }
}

}  // namespace
}  // namespace vemlo

// Pictures as the loader gives them: which kinds convert to bitmaps and which
// are drawn onto one instead.

#include <gtest/gtest.h>

#include <filesystem>

#include "codecs/CodecError.h"
#include "framework/Graphics.h"

namespace vemlo {
namespace {

const std::filesystem::path Data = VEMLO_TEST_DATA_DIR;

TEST(Graphics, MetafilesLoadByExtensionAndDrawButDoNotConvert) {
  for (const char* name : {"lo-drawing.emf", "lo-drawing.wmf"}) {
    const auto graphic = LoadGraphicFromFile(Data / name);
    ASSERT_NE(graphic, nullptr) << name;
    EXPECT_EQ(graphic->ClassName(), "TMetafile") << name;
    EXPECT_GT(graphic->Width(), 300) << name;
    EXPECT_GT(graphic->Height(), 200) << name;
    EXPECT_THROW(graphic->ToBitmap(), EConvertError) << name;
    // Drawn onto a bitmap of its size, as the view does with it.
    TBitmap b(graphic->Width(), graphic->Height());
    graphic->Clone()->Draw(b.Canvas(), b.BoundsRect());
    long long inked = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) inked += b.At(x, y) != 0;
    EXPECT_GT(inked, b.Width() * b.Height() / 10) << name;
  }
}

TEST(Graphics, UnknownAndDamagedFilesAreClearErrors) {
  EXPECT_THROW(LoadGraphicFromFile(Data / "README.md"), ECodecError);
  const auto cut = std::filesystem::temp_directory_path() / "vemlo-graphics-test-cut.emf";
  std::filesystem::copy_file(Data / "lo-drawing.emf", cut,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(cut, 500);
  EXPECT_THROW(LoadGraphicFromFile(cut), ECodecError);
  std::filesystem::remove(cut);
}

}  // namespace
}  // namespace vemlo

// Pictures as the loader gives them: which kinds convert to bitmaps and which
// are drawn onto one instead.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "codecs/BmpDecoder.h"
#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"
#include "codecs/IcoDecoder.h"
#include "codecs/JpegDecoder.h"
#include "codecs/metafile/Metafile.h"
#include "framework/Graphics.h"
#include "tests/support/HostilePictures.h"

namespace vemlo {
namespace {

const std::filesystem::path Data = VEMLO_TEST_DATA_DIR;

// ToBitmap is refused for a metafile, so drawing is the way its picture gets onto a bitmap; the
// test takes both paths with an EMF and a WMF.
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
    // The copy is drawn, not the loaded graphic, so Clone has to carry all that Draw needs.
    graphic->Clone()->Draw(b.Canvas(), b.BoundsRect());
    // Counts the pixels that are not 0. A picture of 400 by 300 has to leave more than 12000 of
    // them, so a Draw that does nothing, or leaves just a few thin lines, fails here.
    long long inked = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) inked += b.At(x, y) != 0;
    EXPECT_GT(inked, b.Width() * b.Height() / 10) << name;
  }
}

TEST(Graphics, UnknownAndDamagedFilesAreClearErrors) {
  EXPECT_THROW(LoadGraphicFromFile(Data / "README.md"), ECodecError);
  // The name is fixed, so a run that died before the remove below leaves its copy behind;
  // overwrite_existing lets the next run replace it, where copy_file would otherwise throw.
  const auto cut = std::filesystem::temp_directory_path() / "vemlo-graphics-test-cut.emf";
  std::filesystem::copy_file(Data / "lo-drawing.emf", cut,
                             std::filesystem::copy_options::overwrite_existing);
  // The extension and the first 500 bytes stay those of a real metafile, so the error has to come
  // from what is cut off.
  std::filesystem::resize_file(cut, 500);
  EXPECT_THROW(LoadGraphicFromFile(cut), ECodecError);
  std::filesystem::remove(cut);
}

// Gives each test a fresh folder of its own, so files of the same name ("junk.bmp" is used twice)
// cannot meet, and removes it with whatever the test left in it.
class GraphicsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vemlo-graphics-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs a writable string, and pattern holds the
    // real name only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // path goes back to a caller that loads the file at once.
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return folder / name;
  }
  std::filesystem::path folder;
};

// What a decoder says of bytes, or "" when it decodes them.
template <typename TDecode>
std::string DecoderText(TDecode decode, const std::vector<uint8_t>& bytes) {
  // Catches ECodecError alone; an exception of another kind leaves the function and fails the test
  // that asked.
  try {
    decode(bytes);
  } catch (const ECodecError& e) {
    return e.what();
  }
  return "";
}

// The expected texts come from the decoders themselves, called directly on the same bytes.
// Rewording a decoder's message therefore breaks nothing here; what is fixed is the ending that
// the loader adds with the path.
TEST_F(GraphicsFiles, DecoderErrorsKeepTheirTextAndNameTheFile) {
  const std::vector<uint8_t> junk = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
  std::vector<uint8_t> cutJpeg = test::HugeGreyJpeg();
  cutJpeg.resize(60);  // inside the frame header
  struct TCase {
    std::string Name;
    std::vector<uint8_t> Bytes;
    std::string DecoderSays;
  };
  // "junk.JPEG" also shows that the extension picks the decoder in upper case. The same ten junk
  // bytes serve four cases, so the extension alone tells them apart.
  const TCase cases[] = {
      {"cut.jpg", cutJpeg, DecoderText(DecodeJpeg, cutJpeg)},
      {"junk.JPEG", junk, DecoderText(DecodeJpeg, junk)},
      {"junk.bmp", junk, DecoderText(DecodeBmp, junk)},
      {"junk.ico", junk, DecoderText(DecodeIco, junk)},
      {"junk.wmf", junk, DecoderText([](std::span<const uint8_t> b) { ParseMetafile(b); }, junk)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // "" would mean that the decoder took the bytes, and the case would then prove nothing about
    // errors.
    ASSERT_NE(c.DecoderSays, "");
    const auto path = Write(c.Name, c.Bytes);
    try {
      LoadGraphicFromFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const ECodecError& e) {
      EXPECT_EQ(std::string(e.what()), c.DecoderSays + " (file \"" + path.string() + "\")");
    }
  }
  // A file that cannot be read is named once, by the reader.
  try {
    LoadGraphicFromFile(folder / "missing.jpg");
    ADD_FAILURE() << "loaded";
  } catch (const ECodecError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot read '" + (folder / "missing.jpg").string() + "': No such file or directory");
  }
}

// A file that cannot be read raises the reader's EFileError; a file that is
// read but cannot be decoded raises a decoder's error, which is no EFileError.
TEST_F(GraphicsFiles, AFileThatCannotBeReadIsAFileErrorAndADamagedOneIsNot) {
  // A folder under a picture's name exists and yet cannot be read as a file, a second way for
  // reading to fail besides a missing path.
  std::filesystem::create_directory(folder / "folder.bmp");
  const std::vector<uint8_t> junkBytes = {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'};
  const auto junk = Write("junk.bmp", junkBytes);
  struct TCase {
    std::filesystem::path Path;
    bool FileError;
    std::string Text;
  };
  const TCase cases[] = {
      {folder / "missing.jpg", true,
       "Cannot read '" + (folder / "missing.jpg").string() + "': No such file or directory"},
      {folder / "folder.bmp", true,
       "Cannot read '" + (folder / "folder.bmp").string() + "': Is a directory"},
      {junk, false, DecoderText(DecodeBmp, junkBytes) + " (file \"" + junk.string() + "\")"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path.string());
    try {
      LoadGraphicFromFile(c.Path);
      ADD_FAILURE() << "loaded";
    } catch (const ECodecError& e) {
      // The handler takes the error by reference, so its real type survives and the cast can tell
      // an EFileError from a decoder's error. Caught by value it would be sliced to ECodecError,
      // and the cast would give null for all cases.
      EXPECT_EQ(dynamic_cast<const EFileError*>(&e) != nullptr, c.FileError);
      EXPECT_EQ(std::string(e.what()), c.Text);
    }
  }
}

// Thrown by the check to carry the facts out of the loader. It derives from nothing, so a handler
// for ECodecError or std::exception on the way cannot catch it or add the file's name to it.
struct TRefused {
  TGraphicFacts Facts;
};

TEST_F(GraphicsFiles, TheCheckSeesTheHeadersSizeBeforeDecodingAndCanRefuse) {
  struct TCase {
    std::string Name;
    std::vector<uint8_t> Bytes;
    int64_t Width, Height;
  };
  // Small files that claim huge pictures: 11500 by 11500 is 132250000 pixels, or 529 million bytes
  // at four bytes a pixel. The cases cover JPEG, BMP with and without pixel data, and icons that
  // hold a PNG or a bitmap.
  const TCase cases[] = {
      {"grey.jpg", test::HugeGreyJpeg(), 11500, 11500},
      {"runs.bmp", test::HugeRleBmp(), 11500, 11500},
      {"empty.bmp", test::HugeBmpWithoutPixels(), 11400, 11400},
      {"png.ico", test::IconWithPngOf(30000, 20000), 30000, 20000},
      {"dib.ico", test::IconWithBitmapOf(16000, 16000), 16000, 16000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto path = Write(c.Name, c.Bytes);
    try {
      // Decoding any of these takes hundreds of megabytes at least; the
      // check's own error comes out as it is.
      LoadGraphicFromFile(path, [](const TGraphicFacts& facts) { throw TRefused{facts}; });
      ADD_FAILURE() << "loaded";
    } catch (const TRefused& refused) {
      EXPECT_EQ(refused.Facts.Path, path);
      EXPECT_EQ(refused.Facts.Width, c.Width);
      EXPECT_EQ(refused.Facts.Height, c.Height);
      // FileBytes is the size of the file as stored, not of the decoded picture.
      EXPECT_EQ(refused.Facts.FileBytes, c.Bytes.size());
    }
  }
  // A metafile's size is known once it is parsed, still before it is drawn.
  int64_t width = 0;
  // This check returns instead of throwing, so the load goes on and gives the graphic whose width
  // the check was told.
  const auto metafile = LoadGraphicFromFile(Data / "lo-drawing.emf",
                                            [&](const TGraphicFacts& f) { width = f.Width; });
  EXPECT_EQ(width, metafile->Width());
}

}  // namespace
}  // namespace vemlo

// vemlo-render end to end: the real binary, real files.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "codecs/BmpDecoder.h"
#include "codecs/BmpEncoder.h"
#include "codecs/FileBytes.h"
#include "codecs/PngDecoder.h"
#include "tests/support/Command.h"
#include "tests/support/Pictures.h"
#include "tools/vemlo-render/Render.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

using TResult = test::TCommandResult;

// Gives each test a folder of its own with two random pictures of different sizes, old.bmp at 30 x
// 20 and new.bmp at 40 x 24. The bitmaps stay in memory too, so that decoded output can be
// compared with them pixel by pixel.
class RenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time in separate
    // processes out of each other's folders.
    dir = fs::temp_directory_path() /
          ("vemlo-render-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that ended before TearDown may have left a folder with this
    // name. Old files in it could satisfy the checks for files that exist.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // 24-bit pictures (the unused byte 0), so that files keep them exactly.
    oldPicture = Opaque(test::RandomPicture(30, 20, 1));
    newPicture = Opaque(test::RandomPicture(40, 24, 2));
    WriteBmp(oldPicture, dir / "old.bmp");
    WriteBmp(newPicture, dir / "new.bmp");
  }
  void TearDown() override { fs::remove_all(dir); }

  static TBitmap Opaque(TBitmap b) {
    // Clears the top byte of each pixel. A 24-bit file has no room for it, so random values there
    // would be lost on the way through and SameBitmap could not be expected to match.
    for (size_t i = 0; i < size_t(b.Width()) * size_t(b.Height()); ++i) b.Pixels()[i] &= 0xFFFFFF;
    return b;
  }

  // The arguments are one string, and Pictures() adds its paths without quotes, so the temporary
  // folder's path must not contain spaces.
  TResult Run(const std::string& args) {
    return test::RunCommand(VEMLO_RENDER + (" " + args), dir);
  }
  std::string Pictures() const {
    return "--from " + (dir / "old.bmp").string() + " --to " + (dir / "new.bmp").string();
  }

  fs::path dir;
  TBitmap oldPicture, newPicture;
};

TEST_F(RenderTool, ListsEveryStyleWithItsName) {
  const TResult r = Run("--list");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  // Styles 0 to 150 make 151 lines. This is fatal on a mismatch because the indexes below would
  // otherwise run past the end of a short list.
  ASSERT_EQ(all.size(), 151u);
  EXPECT_EQ(all[0], "0\tCustom");
  EXPECT_EQ(all[33], "33\tExpand from bottom");
  EXPECT_EQ(all[150], "150\tRotational star");
}

TEST_F(RenderTool, ProgressZeroIsTheSnapshotAndHundredTheNewPicture) {
  // The snapshot is the old picture on a canvas of the new one's size. Column 35 lies outside the
  // old picture's 30 columns and is black, while (3, 5) lies inside and keeps its pixel.
  const TBitmap snapshot = MakeSnapshot(oldPicture, 40, 24);
  EXPECT_EQ(snapshot.At(35, 5), 0u);  // beyond the old picture: black
  EXPECT_EQ(snapshot.At(3, 5), oldPicture.At(3, 5));
  // Each pass overwrites a.bmp and b.png. The fatal exit checks keep a failed run from being
  // judged by the files of the style before it. One end is written as BMP and the other as PNG, so
  // both encoders are used.
  for (int style : {1, 51, 118, 150}) {
    const std::string s = std::to_string(style);
    ASSERT_EQ(Run(Pictures() + " --style " + s + " --progress 0 --out " + (dir / "a.bmp").string())
                  .exitCode,
              0);
    ASSERT_EQ(
        Run(Pictures() + " --style " + s + " --progress 100 --out " + (dir / "b.png").string())
            .exitCode,
        0);
    EXPECT_TRUE(test::SameBitmap(DecodeBmp(ReadFileBytes(dir / "a.bmp")), snapshot)) << style;
    EXPECT_TRUE(test::SameBitmap(DecodePng(ReadFileBytes(dir / "b.png")), newPicture)) << style;
  }
}

// Every format of the picture table, written by its own tools: the new
// picture at progress 100, red on the left and blue on the right; a JPEG
// upright by its EXIF orientation; transparent pixels over black.
TEST_F(RenderTool, ReadsEveryPictureFormat) {
  // Both squares are 20 x 24 and are joined side by side, giving 40 x 24 with the colour border in
  // the middle. The other pictures are all derived from this file, directly or through p.jpg.
  const std::string png = (dir / "source.png").string();
  ASSERT_EQ(std::system(("convert -size 20x24 xc:red xc:blue +append PNG24:" + png).c_str()), 0);
  const auto file = [&](const char* name) { return (dir / name).string(); };
  // A camera's JPEG stored on its side: EXIF orientation 6, turn a quarter
  // clockwise to show. Red comes out above blue.
  const auto makeTurnedJpeg = [&] {
    // Reads the file made by the p.jpg case, so that case must come before p-turned.jpg in the
    // table.
    std::vector<uint8_t> plain = ReadFileBytes(file("p.jpg"));
    const uint8_t exif[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0,    0,    'M', 'M',
                            0,    42,   0, 0,  0,   8,   0,   1,   0x01, 0x12, 0,   3,
                            0,    0,    0, 1,  0,   6,   0,   0,   0,    0,    0,   0};
    // The first two bytes are the marker that starts every JPEG; the EXIF segment has to come
    // after it and ahead of the image data.
    plain.insert(plain.begin() + 2, std::begin(exif), std::end(exif));
    WriteFileAtomically(file("p-turned.jpg"), plain);
  };
  // An empty Make selects makeTurnedJpeg instead of a command. Width and Height are those of the
  // picture as shown: p-turned.jpg is stored as 40 x 24 but expected as 24 x 40.
  struct TCase {
    const char* Name;
    std::string Make;  // the command that writes it
    int Width, Height;
    TPixel TopLeft, BottomRight;
  };
  const TPixel red = PixelFromRGB(255, 0, 0), blue = PixelFromRGB(0, 0, 255);
  const TCase cases[] = {
      {"p.jpg", "convert " + png + " -quality 95 " + file("p.jpg"), 40, 24, red, blue},
      {"p.png", "cp " + png + " " + file("p.png"), 40, 24, red, blue},
      {"p.webp", "cwebp -quiet -lossless " + png + " -o " + file("p.webp"), 40, 24, red, blue},
      {"p.gif", "convert " + png + " " + file("p.gif"), 40, 24, red, blue},
      {"p.tif", "convert " + png + " -compress lzw " + file("p.tif"), 40, 24, red, blue},
      {"p.heic", "heif-enc -q 95 -o " + file("p.heic") + " " + png, 40, 24, red, blue},
      {"p.avif", "heif-enc -A -q 95 -o " + file("p.avif") + " " + png, 40, 24, red, blue},
      {"p-turned.jpg", "", 24, 40, red, blue},
      {"p-alpha.png",
       "convert " + png + " -alpha set -region 20x24+20+0 -alpha transparent " +
           file("p-alpha.png"),
       40, 24, red, 0},
  };
  // Lossy formats shift colours a little, so each of the three colour bytes may differ by up to
  // 12: 243 passes for 255, 242 does not. The top byte is not compared.
  const auto near = [](TPixel a, TPixel b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 12) return false;
    return true;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Make.empty())
      makeTurnedJpeg();
    else
      ASSERT_EQ(std::system((c.Make + " >/dev/null").c_str()), 0) << c.Make;
    // At progress 100 the frame is the new picture alone, so its size and colours show how that
    // file was decoded, whatever the old picture holds.
    const TResult r = Run("--from " + file("old.bmp") + " --to " + file(c.Name) +
                          " --style 1 --progress 100 --out " + file("frame.png"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const TBitmap frame = DecodePng(ReadFileBytes(dir / "frame.png"));
    // The size checks are fatal because the samples below are placed by the expected size and
    // could fall outside a smaller frame.
    ASSERT_EQ(frame.Width(), c.Width);
    ASSERT_EQ(frame.Height(), c.Height);
    EXPECT_TRUE(near(frame.At(2, 2), c.TopLeft)) << std::hex << frame.At(2, 2);
    // Samples lie a little inside the corners, far from the colour border: (37, 21) in a 40 x 24
    // picture, (21, 37) in the turned one.
    EXPECT_TRUE(near(frame.At(c.Width - 3, c.Height - 3), c.BottomRight))
        << std::hex << frame.At(c.Width - 3, c.Height - 3);
  }
}

TEST_F(RenderTool, FramesOfARunInOrder) {
  const TResult forward = Run(Pictures() + " --style 5 --step 30 --frames " + (dir / "f").string());
  ASSERT_EQ(forward.exitCode, 0) << forward.err;
  // 30, 60, 90, 100
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(fs::exists(dir / "f" / ("frame-00" + std::to_string(i) + ".png")));
  // The step after 90 is cut to 100 and ends the run, so step 30 gives four frames and no fifth.
  EXPECT_FALSE(fs::exists(dir / "f" / "frame-004.png"));
  EXPECT_TRUE(test::SameBitmap(DecodePng(ReadFileBytes(dir / "f" / "frame-003.png")), newPicture));
  // Reverse counts down from 100 and cuts the last step to 0, so frame 003 is the snapshot here
  // and not the new picture. The separate folder keeps the forward run's frames from standing in
  // for missing ones.
  const TResult reverse =
      Run(Pictures() + " --style 5 --step 30 --reverse --frames " + (dir / "r").string());
  ASSERT_EQ(reverse.exitCode, 0) << reverse.err;
  // 70, 40, 10, 0
  EXPECT_TRUE(test::SameBitmap(DecodePng(ReadFileBytes(dir / "r" / "frame-003.png")),
                               MakeSnapshot(oldPicture, 40, 24)));
}

TEST_F(RenderTool, GalleryShowsEveryStyleInItsCell) {
  // At progress 100 every thumbnail is the new picture, at 0 the old one;
  // thumbnails are the frames shrunk, nearest pixel, into 180 x 140 cells.
  for (const auto& [progress, expected] :
       {std::pair{100, newPicture}, std::pair{0, MakeSnapshot(oldPicture, 40, 24)}}) {
    const fs::path out = dir / ("gallery-" + std::to_string(progress) + ".png");
    const TResult r =
        Run(Pictures() + " --gallery " + out.string() + " --progress " + std::to_string(progress));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const TBitmap gallery = DecodePng(ReadFileBytes(out));
    // Ten columns of 180 plus a gap of 10, and one more margin, make 1910.
    ASSERT_EQ(gallery.Width(), 10 * 190 + 10);
    // Each row is 140 for the picture, 4 + 27 below it and a gap of 10, so 181. Fifteen rows and a
    // margin make 2725, and 10 * 15 cells hold styles 1 to 150; style 0 has none.
    ASSERT_EQ(gallery.Height(), 15 * (140 + 4 + 3 * 9 + 10) + 10);
    for (int style : {1, 57, 118, 150}) {
      // Style 1 takes the first cell. Style 57 has index 56, so column 6 and row 5: x = 10 + 6 *
      // 190 = 1150, y = 10 + 5 * 181 = 915. The whole-number division must come before the
      // multiplication, or y would land inside a row.
      const int x = 10 + (style - 1) % 10 * 190, y = 10 + (style - 1) / 10 * (140 + 4 + 27 + 10);
      EXPECT_EQ(gallery.At(x, y), expected.At(0, 0)) << style << " at " << progress;
      // The cell's last pixel comes from the picture's last one: 179 * 40 / 180 = 39 and 139 * 24
      // / 140 = 23 in whole numbers.
      EXPECT_EQ(gallery.At(x + 179, y + 139), expected.At(39, 23)) << style << " at " << progress;
    }
  }
  // Without --from and --to the tool has to find pictures of its own, so only success and the
  // file's existence are checked.
  const TResult builtIn = Run("--gallery " + (dir / "g.bmp").string() + " --step 7 --progress 33");
  EXPECT_EQ(builtIn.exitCode, 0) << builtIn.err;
  EXPECT_TRUE(fs::exists(dir / "g.bmp"));
}

TEST_F(RenderTool, ErrorsGoToStandardErrorWithANonZeroExit) {
  const TResult missing =
      Run("--from " + (dir / "nope.jpg").string() + " --to " + (dir / "new.bmp").string() +
          " --style 1 --out " + (dir / "x.png").string());
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.err.find("nope.jpg"), std::string::npos) << missing.err;
  // A picture that can't be read must not leave an output file behind.
  EXPECT_FALSE(fs::exists(dir / "x.png"));
  const TResult badOut = Run(Pictures() + " --style 1 --out " + (dir / "x.jpg").string());
  // An unsupported output extension counts as a wrong command line, hence status 2 exactly, while
  // the missing picture above need only give a status other than 0.
  EXPECT_EQ(badOut.exitCode, 2);
  EXPECT_NE(badOut.err.find("a .png, .bmp, .webp or .gif file"), std::string::npos) << badOut.err;
  for (const auto& [args, what] : {std::pair{"--style", "--style needs a value"},
                                   std::pair{"--bogus", "unrecognized option '--bogus'"}}) {
    const TResult usage = Run(args);
    EXPECT_EQ(usage.exitCode, 2) << args;
    EXPECT_EQ(usage.err, "vemlo-render: " + std::string(what) +
                             "\nTry 'vemlo-render --help' for more information.\n");
    EXPECT_EQ(usage.out, "");
  }
}

TEST_F(RenderTool, HelpAndVersionGoToStandardOutput) {
  const TResult help = Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  // Searching backwards from position 0 can match only at the start, so this means the output
  // begins with the usage line.
  EXPECT_EQ(help.out.rfind("Usage: vemlo-render --list\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("\n  --gallery FILE "), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
  const TResult version = Run("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "vemlo-render " VEMLO_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

}  // namespace
}  // namespace vemlo

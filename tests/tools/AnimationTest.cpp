// vemlo-render's animations end to end: the real binary, files read back
// with libwebp and giflib.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>

#include "codecs/BmpEncoder.h"
#include "codecs/FileBytes.h"
#include "codecs/PngDecoder.h"
#include "effects/EffectTable.h"
#include "tests/support/Command.h"
#include "tests/support/Pictures.h"
#include "tests/tools/AnimationFiles.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

using TResult = test::TCommandResult;

// Gradients with a disc, as photos are mostly smooth: what lossy WebP is
// made for.
TBitmap SmoothPicture(int width, int height, int tone) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool disc = std::hypot(x - width / 3, y - height / 2) < height / 4;
      b.At(x, y) =
          disc ? PixelFromRGB(250, 240, uint8_t(tone))
               : PixelFromRGB(uint8_t(255 * x / width), uint8_t(255 * y / height), uint8_t(tone));
    }
  return b;
}

// Four flat quarters: a picture of four colours.
TBitmap QuarteredPicture(int width, int height, TPixel a, TPixel b) {
  TBitmap p(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.At(x, y) = (x < width / 2) == (y < height / 2) ? a : b ^ TPixel(x < width / 2 ? 0x30 : 0);
  return p;
}

// How far the means of blocks of 8 x 8 pixels are apart, averaged over the
// blocks and the three channels: the error the eye sees from a step back,
// which dithering is for; the noise it trades for it cancels out here.
double BlockMeanError(const TBitmap& a, const TBitmap& b) {
  double total = 0;
  int blocks = 0;
  for (int by = 0; by + 8 <= a.Height(); by += 8)
    for (int bx = 0; bx + 8 <= a.Width(); bx += 8)
      for (int shift : {0, 8, 16}) {
        int sum = 0;
        for (int y = by; y < by + 8; ++y)
          for (int x = bx; x < bx + 8; ++x)
            sum += int(a.At(x, y) >> shift & 255) - int(b.At(x, y) >> shift & 255);
        total += std::abs(sum / 64.0);
        ++blocks;
      }
  return total / blocks;
}

class RenderAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vemlo-render-animation-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  TResult Run(const std::string& args) {
    return test::RunCommand(VEMLO_RENDER + (" " + args), dir);
  }
  // Writes the two pictures a run goes between; their --from and --to.
  std::string Pictures(const TBitmap& oldPicture, const TBitmap& newPicture) {
    WriteBmp(oldPicture, dir / "old.bmp");
    WriteBmp(newPicture, dir / "new.bmp");
    return "--from " + (dir / "old.bmp").string() + " --to " + (dir / "new.bmp").string();
  }
  // The frames --frames writes for the same run.
  std::vector<TBitmap> FramesOf(const std::string& run) {
    const fs::path frames = dir / "frames";
    fs::remove_all(frames);
    const TResult r = Run(run + " --frames " + frames.string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<TBitmap> all;
    for (int i = 0;; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%03d.png", i);
      if (!fs::exists(frames / name)) return all;
      all.push_back(DecodePng(ReadFileBytes(frames / name)));
    }
  }
  std::vector<fs::path> Temporaries(const fs::path& folder) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".tmp") found.push_back(entry.path());
    return found;
  }

  fs::path dir;
};

// Fade changes every pixel at every step, so no frame repeats the one before.
TEST_F(RenderAnimation, WebpHasEveryFrameOfTheRunWithItsTime) {
  const struct {
    std::string Run, Animation;
    size_t Frames;
    int Delay, Hold;
    bool Lossless;
  } cases[] = {
      {"--style Fade", "", 25, 40, 1000, false},
      {"--style Fade --step 10", "--delay 70 --hold 500", 10, 70, 500, false},
      {"--style Fade --step 10 --reverse", "--lossless", 10, 40, 1000, true},
      {"--style 1 --step 10 --seed 9", "--lossless --hold 40", 10, 40, 40, true},
  };
  const std::string pictures = Pictures(SmoothPicture(200, 150, 40), SmoothPicture(200, 150, 200));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Run + " " + c.Animation);
    const std::string run = pictures + " " + c.Run;
    const TResult r = Run(run + " " + c.Animation + " --out " + (dir / "run.webp").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const test::TAnimation a = test::ReadWebpAnimation(dir / "run.webp");
    EXPECT_EQ(a.Width, 200);
    EXPECT_EQ(a.Height, 150);
    EXPECT_TRUE(a.LoopsForever);
    ASSERT_EQ(a.Frames.size(), c.Frames);
    for (size_t i = 0; i < c.Frames; ++i)
      EXPECT_EQ(a.Times[i], int(i + 1 == c.Frames ? i * c.Delay + c.Hold : (i + 1) * c.Delay)) << i;
    const std::vector<TBitmap> frames = FramesOf(run);
    ASSERT_EQ(frames.size(), c.Frames);
    for (size_t i = 0; i < c.Frames; ++i) {
      if (c.Lossless)
        EXPECT_TRUE(test::SameBitmap(a.Frames[i], frames[i])) << i;
      else
        EXPECT_GE(test::Psnr(a.Frames[i], frames[i]), 35.0) << i;
    }
  }
}

// A frame of 256 colours or fewer keeps them exactly; with more, each of 256
// colours found by median cut stands for a box of colours. A fade of these
// pictures spreads its colours over red and green (the gradients) with blue
// almost fixed: 256 squares over 256 x 256 levels are 16 levels a side, a
// mean error of 16 / 4 = 4 in two channels and about 0 in the third, under 3
// over all three. Either dithering trades that error for noise of about the
// same size, at most twice it, and in return keeps the mean of a block of
// 8 x 8 closer: measured 0.76 levels without, 0.39 ordered, 0.42 by error
// diffusion.
TEST_F(RenderAnimation, GifHasEveryFrameOfTheRunWithItsTimeInItsOwnColours) {
  const struct {
    std::string Options;
    double MaxMeanError;
    double MaxBlockMeanError;
  } cases[] = {
      {"", 3, 1},
      {"--dither ordered", 6, 0.55},
      {"--dither floyd-steinberg", 6, 0.55},
  };
  const std::string pictures = Pictures(SmoothPicture(200, 150, 40), SmoothPicture(200, 150, 200));
  const std::vector<TBitmap> frames = FramesOf(pictures + " --style Fade");
  ASSERT_EQ(frames.size(), 25u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Options);
    const TResult r =
        Run(pictures + " --style Fade " + c.Options + " --out " + (dir / "run.gif").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const test::TAnimation a = test::ReadGifAnimation(dir / "run.gif");
    EXPECT_TRUE(a.LoopsForever);
    ASSERT_EQ(a.Frames.size(), 25u);
    for (size_t i = 0; i < 25; ++i) {
      EXPECT_EQ(a.Times[i], i == 24 ? 100 : 4) << i;
      EXPECT_LT(test::MeanError(a.Frames[i], frames[i]), c.MaxMeanError) << i;
      EXPECT_LT(BlockMeanError(a.Frames[i], frames[i]), c.MaxBlockMeanError) << i;
    }
  }
  // Style 1 shows parts of either picture: never more than 8 colours.
  const std::string few =
      Pictures(QuarteredPicture(64, 48, PixelFromRGB(200, 30, 30), PixelFromRGB(10, 90, 250)),
               QuarteredPicture(64, 48, PixelFromRGB(250, 250, 0), PixelFromRGB(0, 0, 0)));
  const TResult r = Run(few + " --style 1 --step 7 --reverse --delay 33 --dither floyd-steinberg " +
                        "--out " + (dir / "few.GIF").string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const test::TAnimation a = test::ReadGifAnimation(dir / "few.GIF");
  const std::vector<TBitmap> exact = FramesOf(few + " --style 1 --step 7 --reverse");
  ASSERT_EQ(a.Frames.size(), exact.size());
  ASSERT_EQ(exact.size(), 15u);
  for (size_t i = 0; i < exact.size(); ++i) {
    EXPECT_TRUE(test::SameBitmap(a.Frames[i], exact[i])) << i;
    EXPECT_EQ(a.Times[i], i + 1 == exact.size() ? 100 : 3) << i;
  }
}

// The page as a list of its figures: each image's file and its caption.
std::vector<std::pair<std::string, std::string>> Figures(const std::string& page) {
  static const std::regex figure(
      "<figure><img src=\"([^\"]*)\"[^>]*><figcaption>([^<]*)</figcaption></figure>");
  std::vector<std::pair<std::string, std::string>> all;
  for (auto m = std::sregex_iterator(page.begin(), page.end(), figure); m != std::sregex_iterator();
       ++m)
    all.emplace_back((*m)[1], (*m)[2]);
  return all;
}

TEST_F(RenderAnimation, AnimatedGalleryHasEveryStyleAndAPageThatShowsThem) {
  // Pictures of the gallery's size are taken as they are, so that each
  // animation is the one a run of its style alone gives, random styles too.
  WriteBmp(SmoothPicture(40, 30, 10), dir / "old & <first>.bmp");
  WriteBmp(SmoothPicture(40, 30, 220), dir / "new.bmp");
  const fs::path gallery = dir / "gallery";
  const std::string common = "--from '" + (dir / "old & <first>.bmp").string() + "' --to " +
                             (dir / "new.bmp").string() + " --step 25 --seed 7 --delay 60";
  const TResult r =
      Run(common + " --gallery " + gallery.string() + " --animated --size 40x30 --hold 300");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "vemlo-render: wrote 150 animations and index.html to " + gallery.string() + "\n");
  EXPECT_EQ(r.err, "");  // not a terminal: no progress

  for (int style = 1; style <= EffectCount; ++style) {
    char name[32];
    std::snprintf(name, sizeof name, "style-%03d.webp", style);
    const test::TAnimation a = test::ReadWebpAnimation(gallery / name);
    EXPECT_EQ(a.Width, 40) << style;
    EXPECT_EQ(a.Height, 30) << style;
    // Four steps; a step that changes nothing lengthens the frame before it.
    ASSERT_FALSE(a.Times.empty()) << style;
    EXPECT_EQ(a.Times.back(), 3 * 60 + 300) << style;
  }
  for (const int style : {1, 65, 118, 123, 127}) {
    const fs::path alone = dir / ("alone-" + std::to_string(style) + ".webp");
    const TResult one =
        Run(common + " --hold 300 --style " + std::to_string(style) + " --out " + alone.string());
    ASSERT_EQ(one.exitCode, 0) << one.err;
    char name[32];
    std::snprintf(name, sizeof name, "style-%03d.webp", style);
    EXPECT_EQ(ReadFileBytes(gallery / name), ReadFileBytes(alone)) << style;
  }

  const std::vector<uint8_t> bytes = ReadFileBytes(gallery / "index.html");
  const std::string page(bytes.begin(), bytes.end());
  EXPECT_NE(page.find("<title>"), std::string::npos);
  EXPECT_NE(page.find("old &amp; &lt;first&gt;.bmp"), std::string::npos);
  EXPECT_EQ(page.find("<first>"), std::string::npos);
  const auto figures = Figures(page);
  ASSERT_EQ(figures.size(), size_t(EffectCount));
  std::set<std::string> captions;
  for (int style = 1; style <= EffectCount; ++style) {
    const auto& [file, caption] = figures[size_t(style) - 1];
    char name[32];
    std::snprintf(name, sizeof name, "style-%03d.webp", style);
    EXPECT_EQ(file, name);
    EXPECT_EQ(caption, std::to_string(style) + " " + std::string(StyleName(style)));
    captions.insert(caption);
    // Every name once in the page: in its caption only.
    const std::string named = ">" + caption + "<";
    EXPECT_EQ(page.find(named), page.rfind(named)) << caption;
  }
  EXPECT_EQ(captions.size(), size_t(EffectCount));
  EXPECT_TRUE(Temporaries(gallery).empty());
}

TEST_F(RenderAnimation, AFailedWriteLeavesNoTemporaryAndSaysWhy) {
  const std::string pictures = Pictures(SmoothPicture(40, 30, 10), SmoothPicture(40, 30, 200));
  // A folder stands where the file should go: the rename over it fails.
  for (const char* name : {"taken.webp", "taken.gif"}) {
    fs::create_directory(dir / name);
    const TResult r = Run(pictures + " --style 3 --out " + (dir / name).string());
    EXPECT_EQ(r.exitCode, 1) << name;
    EXPECT_EQ(r.err.rfind("vemlo-render: Cannot write '" + (dir / name).string() + "': ", 0), 0u)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(fs::is_directory(dir / name));
  }
  fs::create_directories(dir / "g" / "style-002.webp");
  const TResult gallery = Run("--gallery " + (dir / "g").string() + " --animated --size 16x12");
  EXPECT_EQ(gallery.exitCode, 1);
  EXPECT_NE(gallery.err.find("style-002.webp"), std::string::npos) << gallery.err;
  EXPECT_FALSE(fs::exists(dir / "g" / "index.html"));
  EXPECT_TRUE(Temporaries(dir / "g").empty());
  EXPECT_TRUE(Temporaries(dir).empty());
  // A folder that cannot be made: a file stands in its way.
  WriteBmp(SmoothPicture(8, 8, 0), dir / "file.bmp");
  const TResult under = Run("--gallery " + (dir / "file.bmp" / "g").string() + " --animated");
  EXPECT_EQ(under.exitCode, 1);
  EXPECT_NE(under.err.find("file.bmp/g"), std::string::npos) << under.err;
  EXPECT_EQ(std::count(under.err.begin(), under.err.end(), '\n'), 1) << under.err;
}

TEST_F(RenderAnimation, AnOutputOfAnotherKindIsAUsageError) {
  const std::string pictures = Pictures(SmoothPicture(40, 30, 10), SmoothPicture(40, 30, 200));
  const TResult r = Run(pictures + " --style 3 --out " + (dir / "x.jpg").string());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "vemlo-render: the output must be a .png, .bmp, .webp or .gif file, not '" +
                       (dir / "x.jpg").string() +
                       "'\nTry 'vemlo-render --help' for more information.\n");
  EXPECT_FALSE(fs::exists(dir / "x.jpg"));
}

}  // namespace
}  // namespace vemlo

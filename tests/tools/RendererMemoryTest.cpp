// vemlo-render's memory with large and hostile pictures, end to end: the real
// program, its peak resident memory measured by the kernel, against bounds
// far from both what it takes now and what it took before it checked the
// pictures' headers (from 250 MB to 1.5 GB for each of these files).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codecs/FileBytes.h"
#include "codecs/JpegEncoder.h"
#include "codecs/PictureFile.h"
#include "codecs/PngEncoder.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/Pictures.h"
#include "tools/vemlo-render/PictureFit.h"
#include "tools/vemlo-render/SlideshowFrames.h"

extern char** environ;

namespace vemlo {
namespace {

namespace fs = std::filesystem;

struct TMeasuredRun {
  int ExitCode = -1;
  std::string Err;
  int64_t PeakKiB = 0;  // the child's largest resident set
};

// Runs vemlo-render with args (no shell), standard error to a file, and
// measures its peak memory by wait4.
TMeasuredRun RunMeasured(const std::vector<std::string>& args, const fs::path& folder) {
  const fs::path err = folder / "err.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = {VEMLO_RENDER};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  TMeasuredRun run;
  const int spawned = posix_spawn(&pid, VEMLO_RENDER, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.PeakKiB = usage.ru_maxrss;
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  run.Err = text.str();
  return run;
}

// A baseline JPEG of one grey component whose blocks are all of one grey:
// two bits a block (DC difference 0, end of block), a real picture of the
// full size for libjpeg, in a file of a sixteenth of a byte a pixel.
test::TBytes GreyJpeg(unsigned width, unsigned height) {
  test::TBytes out = test::Jpeg(0xC0, width, height, {{1, 0x11}}, 1);
  out.resize(out.size() - 3);  // the one block and the end
  const size_t blocks = size_t((width + 7) / 8) * ((height + 7) / 8);
  out.insert(out.end(), blocks / 4 + 1, 0);
  test::Append(out, {0xFF, 0xD9});
  return out;
}

// A progressive JPEG of three components, its first (DC) scan whole and one
// bit a block, the rest missing: libjpeg keeps every coefficient of the
// full size while it decodes, whatever the scale it decodes at.
test::TBytes ProgressiveJpeg(unsigned width, unsigned height) {
  test::TBytes out = test::Jpeg(0xC2, width, height, {{1, 0x11}, {2, 0x11}, {3, 0x11}}, 3);
  out.resize(out.size() - 3);
  const size_t blocks = size_t((width + 7) / 8) * ((height + 7) / 8);
  out.insert(out.end(), blocks * 3 / 8 + 1, 0);
  test::Append(out, {0xFF, 0xD9});
  return out;
}

// 33 bytes: a GIF screen and frame of 11000 x 11000 pixels, two of them coded.
test::TBytes ClaimingGif() {
  test::TBytes out = {'G', 'I', 'F', '8', '9', 'a'};
  for (unsigned v : {11000u, 11000u}) test::PutLittleEndian16(out, v);
  test::Append(out, {0x80, 0, 0, 0, 0, 0, 255, 255, 255, ','});
  for (unsigned v : {0u, 0u, 11000u, 11000u}) test::PutLittleEndian16(out, v);
  test::Append(out, {0, 2, 2, 0x04, 0x0A, 0});
  return out;
}

constexpr int64_t MiB = 1024;  // in KiB

// AddressSanitizer's shadow memory and quarantine add to what the program
// holds: its peak says nothing of the program's own there.
constexpr int64_t PeakBound(int64_t kib) {
#if defined(__SANITIZE_ADDRESS__)
  static_cast<void>(kib);
  return INT64_MAX;
#else
  return kib;
#endif
}

class RendererMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vemlo-render-memory-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    WritePng(test::RandomPicture(64, 48, 5), dir / "small.png");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const test::TBytes& bytes) const {
    WriteFileAtomically(dir / name, bytes);
  }

  fs::path dir;
};

// Refused from the header, before anything is decoded, with the option, the
// file, its size and the limit: 8000 x 8000 decodes whole (it used to take
// 1 GB to compose), the GIF claims 11000 x 11000 (484 MB before giflib
// found it short).
TEST_F(RendererMemory, StillsAboveTheLimitAreRefusedFromTheirHeaders) {
  Write("big.jpg", GreyJpeg(8000, 8000));
  Write("claim.gif", ClaimingGif());
  const std::string frameLimit =
      "(4096 x 4096) a picture given by OPTION may have for a frame: a run is composed at the "
      "picture's own size\n";
  const std::string previewLimit =
      "(3840 x 2160) a picture given by OPTION may have for an animation or a gallery: a run is "
      "composed at the picture's own size\n";
  struct TCase {
    std::vector<std::string> Args;
    std::string Option, File, Size, Limit;
  };
  const std::vector<TCase> cases = {
      {{"--from", Path("small.png"), "--to", Path("big.jpg"), "--style", "1", "--out",
        Path("o.png")},
       "--to",
       "big.jpg",
       "8000 x 8000 pixels (64.0 megapixels), more than the 16.8 megapixels ",
       frameLimit},
      {{"--from", Path("big.jpg"), "--to", Path("small.png"), "--style", "1", "--frames",
        Path("frames")},
       "--from",
       "big.jpg",
       "8000 x 8000 pixels (64.0 megapixels), more than the 16.8 megapixels ",
       frameLimit},
      {{"--from", Path("small.png"), "--to", Path("claim.gif"), "--style", "1", "--out",
        Path("o.png")},
       "--to",
       "claim.gif",
       "11000 x 11000 pixels (121.0 megapixels), more than the 16.8 megapixels ",
       frameLimit},
      {{"--gallery", Path("g.png"), "--from", Path("small.png"), "--to", Path("big.jpg")},
       "--to",
       "big.jpg",
       "8000 x 8000 pixels (64.0 megapixels), more than the 8.3 megapixels ",
       previewLimit},
      {{"--from", Path("small.png"), "--to", Path("big.jpg"), "--style", "1", "--out",
        Path("o.webp")},
       "--to",
       "big.jpg",
       "8000 x 8000 pixels (64.0 megapixels), more than the 8.3 megapixels ",
       previewLimit},
      {{"--gallery", Path("animated"), "--animated", "--from", Path("big.jpg"), "--to",
        Path("small.png")},
       "--from",
       "big.jpg",
       "8000 x 8000 pixels (64.0 megapixels), more than the 8.3 megapixels ",
       previewLimit},
  };
  for (const TCase& c : cases) {
    const TMeasuredRun run = RunMeasured(c.Args, dir);
    std::string limit = c.Limit;
    limit.replace(limit.find("OPTION"), 6, c.Option);
    EXPECT_EQ(run.ExitCode, 1) << c.Args[0];
    EXPECT_EQ(run.Err, "vemlo-render: " + c.Option + " " + Path(c.File) + ": the picture is " +
                           c.Size + limit);
    EXPECT_LT(run.PeakKiB, PeakBound(150 * MiB)) << c.Option << " " << c.File;
  }
  for (const char* written : {"o.png", "frames", "g.png", "o.webp", "animated"})
    EXPECT_FALSE(fs::exists(dir / written)) << written;
}

// A still at the limit is composed, within 300 MB: the new picture, the
// snapshot and the frame, the old picture only until the snapshot is made.
TEST_F(RendererMemory, AStillAtTheLimitIsComposedWithin300MB) {
  Write("limit.jpg", GreyJpeg(4096, 4096));
  const TMeasuredRun run = RunMeasured({"--from", Path("limit.jpg"), "--to", Path("limit.jpg"),
                                        "--style", "1", "--out", Path("o.png")},
                                       dir);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_LT(run.PeakKiB, PeakBound(300'000'000 / 1024)) << "peak " << run.PeakKiB << " KiB";
}

// A still's decode error names the option and the file, in every mode that
// reads stills.
TEST_F(RendererMemory, StillErrorsNameTheOptionAndTheFile) {
  Write("bad.png", {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'});
  const std::string small = Path("small.png"), bad = Path("bad.png");
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{"--style", "1", "--out", Path("o.png")},
        {"--style", "1", "--frames", Path("frames")},
        {"--gallery", Path("g.png")},
        {"--style", "1", "--out", Path("o.gif")},
        {"--gallery", Path("animated"), "--animated"}}) {
    for (const bool badFrom : {true, false}) {
      std::vector<std::string> args = {"--from", badFrom ? bad : small, "--to",
                                       badFrom ? small : bad};
      args.insert(args.end(), mode.begin(), mode.end());
      const TMeasuredRun run = RunMeasured(args, dir);
      EXPECT_EQ(run.ExitCode, 1) << mode[0];
      EXPECT_EQ(run.Err, "vemlo-render: " + std::string(badFrom ? "--from " : "--to ") + bad +
                             ": Not a PNG file: it does not start with the PNG signature\n")
          << mode[0];
    }
  }
  const TMeasuredRun missing = RunMeasured(
      {"--from", small, "--to", Path("nope.png"), "--style", "1", "--out", Path("o.png")}, dir);
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Err, "vemlo-render: --to: Cannot read '" + Path("nope.png") +
                             "': No such file or directory\n");
}

// The video decodes a JPEG at the smallest eighth that covers its frame, as
// the slideshow's --fit does: 11000 x 11000 into 640 x 360 is decoded at
// 1375 x 1375 (7.6 MB) where it was decoded whole (484 MB, 984 MB in all).
TEST_F(RendererMemory, ASlideshowVideoDecodesALargeJpegAtTheFramesScale) {
  fs::create_directories(dir / "show");
  WriteFileAtomically(dir / "show" / "big.jpg", GreyJpeg(11000, 11000));
  const TMeasuredRun run =
      RunMeasured({"--slideshow", (dir / "show").string(), "--out", Path("v.mp4"), "--size",
                   "640x360", "--fps", "4", "--seconds", "1", "--transition-seconds", "0"},
                  dir);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(fs::exists(dir / "v.mp4"));
  EXPECT_LT(run.PeakKiB, PeakBound(200 * MiB)) << "peak " << run.PeakKiB << " KiB";
}

// A picture whose decoding would take more than the video allows, even at
// its smallest eighth (a progressive JPEG keeps its coefficients at full
// size: 794 MB for 11500 x 11500 of full colour), is left out from its
// header; the others make the video.
TEST_F(RendererMemory, ASlideshowVideoSkipsAPictureAboveItsDecodingBound) {
  fs::create_directories(dir / "show");
  WriteFileAtomically(dir / "show" / "a.jpg", ProgressiveJpeg(11500, 11500));
  fs::copy_file(dir / "small.png", dir / "show" / "b.png");
  const TMeasuredRun run =
      RunMeasured({"--slideshow", (dir / "show").string(), "--out", Path("v.mp4"), "--size",
                   "640x360", "--fps", "4", "--seconds", "1", "--transition-seconds", "0"},
                  dir);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  const std::string skipped = "vemlo-render: skipped " + (dir / "show" / "a.jpg").string() +
                              ": decoding it at 1438 x 1438 pixels would take ";
  EXPECT_NE(run.Err.find(skipped), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(" MiB, more than the 512 MiB a picture may take\n"), std::string::npos)
      << run.Err;
  EXPECT_LT(run.PeakKiB, PeakBound(200 * MiB)) << "peak " << run.PeakKiB << " KiB";
}

// Decoded at an eighth and then fitted, a JPEG's frame is the one a whole
// decode fitted gives, within what the scaled inverse DCT changes: not
// always the same pixels, the same picture. (That it is decoded at an eighth
// at all shows in the memory the video takes, above.)
TEST(SlideshowFramesScale, AJpegDecodedAtScaleFitsAsTheWholeOneDoes) {
  const fs::path dir =
      fs::temp_directory_path() / ("vemlo-slideshow-scale-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  TBitmap picture(1600, 1200);
  picture.Canvas().SetBrushColor(0x3060C0);
  picture.Canvas().FillRect(picture.BoundsRect());
  picture.Canvas().SetBrushColor(0xF0E0A0);
  picture.Canvas().FillRect({400, 300, 1200, 900});
  WriteFileAtomically(dir / "p.jpg", EncodeJpeg(picture, 92));

  TSlideshowSettings settings;
  settings.Video.Width = 320;
  settings.Video.Height = 240;
  settings.Video.Fps = 2;
  settings.Seconds = 0.5;
  settings.TransitionSeconds = 0;
  settings.Styles = {1};
  TSlideshowFrames frames(settings, {dir / "p.jpg"}, 0);
  TBitmap first;
  frames.Make([&](TBitmap&& frame) {
    first = std::move(frame);
    return false;
  });
  const TBitmap whole = FitPicture(ReadPictureFile(dir / "p.jpg"), 320, 240);
  fs::remove_all(dir);
  ASSERT_EQ(first.Width(), 320);
  ASSERT_EQ(first.Height(), 240);
  double sum = 0;
  int most = 0;
  for (size_t i = 0; i < size_t(320) * 240; ++i)
    for (int shift : {0, 8, 16}) {
      const int d = std::abs(int((first.Pixels()[i] >> shift) & 255) -
                             int((whole.Pixels()[i] >> shift) & 255));
      sum += d;
      most = std::max(most, d);
    }
  // Measured: 0.004 on average, 1 at most (libjpeg-turbo 2.1).
  EXPECT_LT(sum / (320 * 240 * 3), 0.25);
  EXPECT_LE(most, 3);
}

}  // namespace
}  // namespace vemlo

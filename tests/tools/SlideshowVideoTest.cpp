// vemlo-render --slideshow end to end: the real program, real pictures, the
// video read back with FFmpeg's libraries.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "codecs/PngEncoder.h"
#include "tests/support/Command.h"
#include "tests/tools/VideoReader.h"
#include "tools/vemlo-render/SlideshowTimeline.h"
#include "view/FrameComposition.h"

// POSIX leaves it to the program to declare this; posix_spawn below hands it to the child as its
// environment.
extern char** environ;

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// VideoArgs spells out the same size and rate as text, so the two have to change together.
constexpr int Width = 320, Height = 240, Fps = 4;
constexpr TShowStyle Style = 1;  // draws nothing at random

// Peak signal-to-noise ratio of b against a, over the three colours.
double Psnr(const TBitmap& a, const TBitmap& b) {
  // Both bitmaps must have the same size, as a's alone sets the count. The top byte of each pixel
  // is left out.
  double sum = 0;
  const size_t count = size_t(a.Width()) * size_t(a.Height());
  for (size_t i = 0; i < count; ++i)
    for (int shift : {0, 8, 16}) {
      const double d = double((a.Pixels()[i] >> shift) & 255) - ((b.Pixels()[i] >> shift) & 255);
      sum += d * d;
    }
  const double mse = sum / double(count * 3);
  // Equal bitmaps would divide by zero, so they score 99. An error of 4 levels everywhere has a
  // mean square of 16 and gives 10 log10(65025 / 16), about 36 dB, just over the 35 the tests ask
  // for.
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A picture with broad shapes in its colours, which an encoder keeps well.
TBitmap ShapesPicture(TColor background, TColor shape, int width, int height) {
  TBitmap picture(width, height);
  picture.Canvas().SetBrushColor(background);
  picture.Canvas().FillRect(picture.BoundsRect());
  picture.Canvas().SetBrushColor(shape);
  // The middle half each way: in 320 x 240 this is the rectangle from (80, 60) to (240, 180).
  picture.Canvas().FillRect({width / 4, height / 4, width * 3 / 4, height * 3 / 4});
  return picture;
}

class SlideshowVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs at the same time apart. Clearing the directory
    // first removes what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() /
          ("vemlo-slideshow-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
    pictures = {ShapesPicture(0x2020C0, 0xF0F0F0, Width, Height),
                ShapesPicture(0x20A020, 0x202020, Width, Height),
                ShapesPicture(0xC04020, 0x40E0E0, Width, Height)};
    for (size_t i = 0; i < pictures.size(); ++i)
      WritePng(pictures[i], dir / "pictures" / ("p" + std::to_string(i) + ".png"));
  }
  void TearDown() override { fs::remove_all(dir); }

  test::TCommandResult Run(const std::string& args) {
    // Run from inside dir, so that arguments and messages hold short relative paths. VEMLO_RENDER
    // therefore has to be a path that works from there.
    return test::RunCommand("cd '" + dir.string() + "' && " + VEMLO_RENDER + " " + args, dir);
  }
  static std::string VideoArgs(const std::string& extra = "") {
    return "--size 320x240 --fps 4 --seconds 1 --transition-seconds 1 --styles " +
           std::to_string(Style) + " " + extra;
  }
  // Looks in dir itself and not below it, as the tests write their output there.
  std::vector<fs::path> Leftovers() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".tmp") found.push_back(entry.path());
    return found;
  }

  fs::path dir;
  std::vector<TBitmap> pictures;
};

TEST_F(SlideshowVideo, EachContainerHoldsTheFramesOfTheTimeline) {
  const struct {
    const char* name;
    const char* codec;
  } cases[] = {{"show.mp4", "h264"}, {"show.mkv", "h264"}, {"show.webm", "vp9"}};
  // One second at 4 fps each. The frames are then 0-3 first picture, 4-7 transition, 8-11 second
  // picture, 12-15 transition, 16-19 third picture.
  const int hold = 4, transition = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = Run("--slideshow pictures --out " + std::string(c.name) + " " + VideoArgs());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // What follows the last " in " is taken from the message itself, so that part may vary while
    // the rest has to match exactly.
    EXPECT_EQ(r.err, "vemlo-render: wrote " + std::string(c.name) +
                         ": 20 frames, 320x240 at 4 fps, 5.0 s in " +
                         r.err.substr(r.err.rfind(" in ") + 4));
    const test::TVideoFile video = test::ReadVideoFile(dir / c.name);
    EXPECT_EQ(video.Codec, c.codec);
    EXPECT_EQ(video.Width, Width);
    EXPECT_EQ(video.Height, Height);
    EXPECT_EQ(av_q2d(video.FrameRate), Fps);
    ASSERT_EQ(video.Frames.size(), size_t(3 * hold + 2 * transition));

    // Held frames: the pictures themselves.
    EXPECT_GE(Psnr(video.Frames[1], pictures[0]), 35);
    EXPECT_GE(Psnr(video.Frames[hold + transition + 2], pictures[1]), 35);
    EXPECT_GE(Psnr(video.Frames[19], pictures[2]), 35);
    // Transition frames: as composed on their own, at the timeline's progress.
    for (const int i : {0, 2, 3}) {
      // The second transition, from pictures[1] to pictures[2]. With four frames and linear
      // easing, i = 0, 2 and 3 stand at progress 20, 60 and 80, with a step of 20.
      TBitmap expected(Width, Height), snapshot = pictures[1], picture = pictures[2];
      const int progress = TransitionProgress(i, transition, TEasing::Linear);
      ComposeFrame(expected, snapshot, picture, Style, TransitionStep(transition), progress);
      // 2 * 4 + 4 = 12 is the first frame of that transition.
      const TBitmap& frame = video.Frames[size_t(2 * hold + transition + i)];
      EXPECT_GE(Psnr(frame, expected), 35) << "transition frame " << i;
      // And not the held pictures on either side.
      EXPECT_LT(Psnr(frame, pictures[1]), 30) << "transition frame " << i;
      EXPECT_LT(Psnr(frame, pictures[2]), 30) << "transition frame " << i;
    }
  }
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SlideshowVideo, AnUnreadablePictureIsSkippedWithALine) {
  // Replaces the good picture from SetUp. The stream is a temporary, so the file is written and
  // closed before the program starts.
  std::ofstream(dir / "pictures" / "p1.png") << "not a picture";
  const auto r = Run("--slideshow pictures --out show.mp4 " + VideoArgs());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("vemlo-render: skipped pictures/p1.png: "), 0u) << r.err;
  // Two pictures are left: 2 * 4 held frames and 4 of one transition. The skipped one takes no
  // time in the video, and the exit code stays 0.
  EXPECT_NE(r.err.find("wrote show.mp4: 12 frames"), std::string::npos) << r.err;
  const test::TVideoFile video = test::ReadVideoFile(dir / "show.mp4");
  ASSERT_EQ(video.Frames.size(), 12u);
  EXPECT_GE(Psnr(video.Frames[0], pictures[0]), 35);
  EXPECT_GE(Psnr(video.Frames[11], pictures[2]), 35);
}

TEST_F(SlideshowVideo, FilesComeInTheOrderGivenAndAreFittedOverBlack) {
  // A 640 x 240 picture fits as 320 x 120 between black bands.
  WritePng(ShapesPicture(0xFFFFFF, 0xFFFFFF, 640, 240), dir / "wide.png");
  const auto r = Run("--slideshow wide.png pictures/p0.png --out show.mkv " + VideoArgs());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const test::TVideoFile video = test::ReadVideoFile(dir / "show.mkv");
  ASSERT_EQ(video.Frames.size(), 12u);
  TBitmap expected(Width, Height);
  expected.Canvas().SetBrushColor(clWhite);
  // (240 - 120) / 2 = 60 puts the picture on rows 60 to 179. The bands are not drawn here, so the
  // comparison counts on a new TBitmap being black.
  expected.Canvas().FillRect({0, 60, Width, 180});
  EXPECT_GE(Psnr(video.Frames[1], expected), 35);
  EXPECT_GE(Psnr(video.Frames[10], pictures[0]), 35);
}

TEST_F(SlideshowVideo, NothingReadableIsAnErrorAndWritesNothing) {
  fs::create_directories(dir / "empty");
  std::ofstream(dir / "bad.png") << "not a picture";
  const struct {
    std::string inputs, says;
  } cases[] = {{"empty", "vemlo-render: no pictures to show\n"},
               {"bad.png", "vemlo-render: none of the pictures could be read\n"}};
  for (const auto& c : cases) {
    const auto r = Run("--slideshow " + c.inputs + " --out show.mp4 " + VideoArgs());
    EXPECT_EQ(r.exitCode, 1);
    // Only the end of the output is compared, because a line about a skipped picture may come
    // before it.
    EXPECT_EQ(r.err.substr(r.err.size() - c.says.size()), c.says) << r.err;
    EXPECT_FALSE(fs::exists(dir / "show.mp4"));
  }
  EXPECT_TRUE(Leftovers().empty());
}

// The program is spawned directly, without Run and its shell, because the test needs its process
// id to signal it midway and its own exit status afterwards.
TEST_F(SlideshowVideo, InterruptedLeavesTheOldOutputAndNoTemporary) {
  std::ofstream(dir / "show.mp4") << "the old video";
  const std::string program = VEMLO_RENDER, out = (dir / "show.mp4").string(),
                    in = (dir / "pictures").string();
  // A long video: 3 x 600 + 2 x 60 frames at 640 x 480.
  std::vector<std::string> args = {
      program, "--slideshow",          in, "--out", out, "--size", "640x480", "--seconds",
      "5",     "--transition-seconds", "2"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change or go away before the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is the child's error output; it goes to a file in dir and not into the test's
  // own.
  posix_spawn_file_actions_addopen(&actions, 2, (dir / "err.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Once the temporary file is there, and the first frames are under way.
  bool writing = false;
  // Polls for up to 3000 * 5 ms, about 15 seconds.
  for (int i = 0; i < 3000 && !writing; ++i) {
    writing = !Leftovers().empty();
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Not an ASSERT: leaving here would skip the kill and the wait below and leave the child
  // running.
  EXPECT_TRUE(writing);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The program has to catch the signal, clean up and exit by itself; dying from SIGINT would fail
  // here. 130 is the shell's convention of 128 plus the signal's number, 2.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_TRUE(Leftovers().empty());
  std::ifstream old(dir / "show.mp4");
  std::string text;
  std::getline(old, text);
  EXPECT_EQ(text, "the old video");
}

}  // namespace
}  // namespace vemlo

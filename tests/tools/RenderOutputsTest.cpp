// vemlo-render's outputs when a run ends early: the real program, stopped by
// a signal or killed before it, and the temporaries it leaves or removes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "codecs/PngEncoder.h"
#include "tests/support/Command.h"

// POSIX leaves this declaration to the program. Start passes it to posix_spawn so that the child
// gets the test's own environment.
extern char** environ;

namespace vemlo {
namespace {

namespace fs = std::filesystem;

TBitmap Plain(TColor colour, int width, int height) {
  TBitmap picture(width, height);
  picture.Canvas().SetBrushColor(colour);
  picture.Canvas().FillRect(picture.BoundsRect());
  return picture;
}

// The .tmp files under folder, at any depth.
std::vector<fs::path> TemporariesUnder(const fs::path& folder) {
  std::vector<fs::path> found;
  // The iterator throws when the folder does not exist, so a caller that may come too early has to
  // check for it first.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".tmp") found.push_back(entry.path());
  return found;
}

// A file that cannot be opened reads as an empty string, so a missing err.txt shows as a failed
// comparison and not as an exception.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The id of a process that has ended.
pid_t DeadProcess() {
  // The child leaves through _exit, which skips the exit handlers and the unwritten output it
  // inherited from the test program.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  // Reaping the child matters: until then it stays as a zombie, and its id would still look like
  // that of an existing process.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// Each test works in a folder of its own, named after the process id and the test, so that tests
// running at the same time do not meet. The logs of test::RunCommand go to a subfolder.
class RenderOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vemlo-render-outputs-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
    fs::create_directories(dir / "logs");
    WritePng(Plain(0x2020C0, 320, 240), dir / "pictures" / "p0.png");
    WritePng(Plain(0x20A020, 320, 240), dir / "pictures" / "p1.png");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Starts vemlo-render through the shell (for a "trap"), in dir, its
  // standard error going to err.txt.
  pid_t Start(const std::string& shellPrefix, const std::string& args) {
    // exec puts vemlo-render in the shell's place under the same process id. The id returned is
    // therefore the program's own: signals reach it directly, and Wait sees its status and not a
    // shell's.
    const std::string command = shellPrefix + "exec " + VEMLO_RENDER + " " + args;
    std::vector<std::string> argv = {"/bin/sh", "-c", command};
    std::vector<char*> pointers;
    // The pointers lead into the strings of argv, which must stay unchanged until posix_spawn has
    // returned.
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "err.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string cd = dir.string();
    // Only the child changes its folder, so names such as "pictures" and "show.mp4" are found in
    // dir while the test program stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, cd.c_str());
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, "/bin/sh", &actions, nullptr, pointers.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // Starts a long video and waits until its temporary is there and the
  // first frames are under way.
  pid_t StartLongVideo(const std::string& shellPrefix = "") {
    const pid_t pid =
        Start(shellPrefix,
              "--slideshow pictures --out show.mp4 --size 640x480 --seconds 20 --quality fast");
    bool writing = false;
    // Gives up after 3000 pauses of 5 ms, at least 15 seconds, so that a run that never starts
    // writing fails the test and does not hang it.
    for (int i = 0; i < 3000 && !writing; ++i) {
      writing = !TemporariesUnder(dir).empty();
      if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(writing);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return pid;
  }

  // The exit status, or -1 when the process ended by a signal.
  static int Wait(pid_t pid) {
    // This tells an orderly stop from a death by signal: a program that catches SIGTERM (15) and
    // exits with 128 + 15 gives 143, one that the signal kills gives -1.
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(RenderOutputs, EveryStopSignalEndsAVideoWithoutATemporary) {
  const struct {
    int signal;
    const char* name;
  } cases[] = {{SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}, {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t pid = StartLongVideo();
    ::kill(pid, c.signal);
    EXPECT_EQ(Wait(pid), 128 + c.signal);
    // Start truncates err.txt for each run, so the file holds this round's message alone, and
    // comparing it whole rules out any other output.
    EXPECT_EQ(Slurp(dir / "err.txt"),
              "vemlo-render: stopped by " + std::string(c.name) + "; nothing written\n");
    EXPECT_TRUE(TemporariesUnder(dir).empty());
    EXPECT_FALSE(fs::exists(dir / "show.mp4"));
  }
}

TEST_F(RenderOutputs, AStoppedFramesRunLeavesNoFrameAndNoFolder) {
  // Large frames, one per step, each a while in the PNG encoder.
  WritePng(Plain(0x808080, 2000, 1500), dir / "big-old.png");
  // The stripes are one pixel wide and four apart, 500 of them across the picture.
  TBitmap stripes = Plain(0x2040F0, 2000, 1500);
  stripes.Canvas().SetBrushColor(0xF0F0F0);
  for (int x = 0; x < 2000; x += 4) stripes.Canvas().FillRect({x, 0, x + 1, 1500});
  WritePng(stripes, dir / "big-new.png");
  const pid_t pid =
      Start("", "--from big-old.png --to big-new.png --style Fade --step 1 --frames out/frames");
  bool writing = false;
  for (int i = 0; i < 3000 && !writing; ++i) {
    // Only "out" is searched, and only once the frames folder is there, since the search would
    // throw on a missing folder.
    writing = fs::exists(dir / "out" / "frames") && !TemporariesUnder(dir / "out").empty();
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(writing);
  ::kill(pid, SIGINT);
  EXPECT_EQ(Wait(pid), 128 + SIGINT);
  EXPECT_EQ(Slurp(dir / "err.txt"), "vemlo-render: stopped by SIGINT; nothing written\n");
  // The run had to create "out" as well as "out/frames", so both have to go, not just the inner
  // one.
  EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(RenderOutputs, AHangupIgnoredAtTheStartStaysIgnored) {
  // As under nohup: the hangup changes nothing, the SIGTERM after it stops
  // the video.
  const pid_t pid = StartLongVideo("trap '' HUP; ");
  ::kill(pid, SIGHUP);
  ::kill(pid, SIGTERM);
  // An ignored signal stays ignored across exec. Had the program put its own handler over that,
  // the hangup would have stopped it first, with 129 and a message naming SIGHUP.
  EXPECT_EQ(Wait(pid), 128 + SIGTERM);
  EXPECT_EQ(Slurp(dir / "err.txt"), "vemlo-render: stopped by SIGTERM; nothing written\n");
  EXPECT_TRUE(TemporariesUnder(dir).empty());
}

TEST_F(RenderOutputs, AVideoKilledOutrightLeavesATemporaryTheNextRunRemoves) {
  const pid_t pid = StartLongVideo();
  ::kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so the program has no chance to tidy up. Wait also reaps it, so its
  // id no longer belongs to a process when the next run looks at the temporary.
  EXPECT_EQ(Wait(pid), -1);
  EXPECT_EQ(TemporariesUnder(dir).size(), 1u);
  // The second run differs in size, rate and length but has the same --out, and that is enough for
  // it to find the leftover. It makes just one second at 4 frames a second.
  const auto r = test::RunCommand("cd '" + dir.string() + "' && " + VEMLO_RENDER +
                                      " --slideshow pictures --out show.mp4 --size 320x240"
                                      " --fps 4 --seconds 1",
                                  dir / "logs");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(TemporariesUnder(dir).empty());
  EXPECT_TRUE(fs::exists(dir / "show.mp4"));
}

TEST_F(RenderOutputs, AKilledRunsTemporaryGoesAtTheNextRunOfTheSameOutput) {
  const std::string from = "--from pictures/p0.png --to pictures/p1.png --style 1 ";
  // The folders have to exist before the runs, because the temporaries are planted in them first.
  fs::create_directories(dir / "frames");
  fs::create_directories(dir / "animations");
  const struct {
    std::string args;
    fs::path output;  // the file whose temporaries are planted
  } cases[] = {
      {"--slideshow pictures --out show.mp4 --size 320x240 --fps 4 --seconds 1", "show.mp4"},
      {from + "--out frame.png", "frame.png"},
      {from + "--out run.webp", "run.webp"},
      {from + "--out run.gif", "run.gif"},
      {from + "--frames frames", "frames/frame-000.png"},
      {from + "--frames frames", "frames/frame-024.png"},
      {"--gallery gallery.bmp", "gallery.bmp"},
      {"--gallery animations --animated", "animations/style-001.webp"},
      {"--gallery animations --animated", "animations/index.html"},
  };
  const pid_t dead = DeadProcess();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const fs::path folder = (dir / c.output).parent_path();
    // For frame.png the planted names are ".frame.png.", a process id and ".0.1a2b.tmp". The stale
    // and the live file differ in the id alone, so that is what must decide which one is removed.
    const std::string name = "." + c.output.filename().string() + ".";
    const fs::path stale = folder / (name + std::to_string(dead) + ".0.1a2b.tmp");
    // The test's own id stands for another run still at work: this process is alive for as long as
    // the command runs.
    const fs::path live = folder / (name + std::to_string(::getpid()) + ".0.1a2b.tmp");
    // The unnamed streams close at the end of their statements, so both files are complete before
    // the program starts.
    std::ofstream(stale) << "left by a killed run";
    std::ofstream(live) << "a run still writing";
    const auto r = test::RunCommand("cd '" + dir.string() + "' && " + VEMLO_RENDER + " " + c.args,
                                    dir / "logs");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    // The run rightly left this file alone, so the test clears it away itself before the next
    // case.
    fs::remove(live);
  }
}

}  // namespace
}  // namespace vemlo

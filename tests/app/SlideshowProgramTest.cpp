// The built slideshow program's command line, run with no display at all:
// whatever tries to open a window fails there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/Command.h"

namespace {

namespace fs = std::filesystem;

// Starts the real executable as a separate process, so exit codes and both output streams are
// those a user would get. The folder carries the process id, so test processes running at once do
// not share it.
class SlideshowProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vemlo-slideshow-program-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Both display variables are removed and SDL is held to its x11 driver, so a window cannot open
  // even on a desktop machine. timeout ends a run that hangs after 60 seconds with its own exit
  // code, 124, which none of the tests expects. args is pasted in unquoted.
  vemlo::test::TCommandResult Run(const std::string& args) const {
    return vemlo::test::RunCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 60 " +
            std::string(VEMLO_SLIDESHOW) + " " + args,
        dir);
  }

  fs::path dir;
};

TEST_F(SlideshowProgram, HelpAndVersionNeedNoDisplay) {
  const vemlo::test::TCommandResult help = Run("--help");
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_EQ(help.out.rfind("Usage: vemlo-slideshow ", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("\n  --interval SECONDS "), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
  const vemlo::test::TCommandResult version = Run("--version");
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out, "vemlo-slideshow " VEMLO_VERSION "\n");
  EXPECT_EQ(version.err, "");
  // The same run with nothing to stop it before the window fails.
  const vemlo::test::TCommandResult show = Run("--folder " + dir.string());
  // This is the counter-check: exit code 1 shows that opening the window does fail here, so the
  // zeros above mean that help and version end before that point.
  EXPECT_EQ(show.exitCode, 1) << show.err;
}

TEST_F(SlideshowProgram, ABadCommandLineExitsWithTwoLinesOnStandardError) {
  for (const auto& [args, what] :
       {std::pair{"--interval 0", "--interval needs more than 0 seconds, not '0'"},
        std::pair{"--bogus", "unrecognized option '--bogus'"},
        std::pair{"pictures", "unexpected argument 'pictures'"}}) {
    const vemlo::test::TCommandResult r = Run(args);
    // Code 2 sets a wrong command line apart from the 1 of a window that cannot open, so these
    // lines were refused before any window was tried.
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err, "vemlo-slideshow: " + std::string(what) +
                         "\nTry 'vemlo-slideshow --help' for more information.\n");
  }
}

}  // namespace

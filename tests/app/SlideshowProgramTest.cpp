// The built slideshow program's command line, run with no display at all:
// whatever tries to open a window fails there.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct TResult {
  int exitCode;
  std::string out, err;
};

class SlideshowProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vemlo-slideshow-program-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  TResult Run(const std::string& args) const {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 60 " +
        std::string(VEMLO_SLIDESHOW) + " " + args + " >" + (dir / "out.txt").string() + " 2>" +
        (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    const auto slurp = [](const fs::path& p) {
      std::ifstream in(p);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "out.txt"),
            slurp(dir / "err.txt")};
  }

  fs::path dir;
};

TEST_F(SlideshowProgram, HelpAndVersionNeedNoDisplay) {
  const TResult help = Run("--help");
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_EQ(help.out.rfind("Usage: vemlo-slideshow ", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("\n  --interval SECONDS "), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
  const TResult version = Run("--version");
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out, "vemlo-slideshow " VEMLO_VERSION "\n");
  EXPECT_EQ(version.err, "");
  // The same run with nothing to stop it before the window fails.
  const TResult show = Run("--folder " + dir.string());
  EXPECT_EQ(show.exitCode, 1) << show.err;
}

TEST_F(SlideshowProgram, ABadCommandLineExitsWithTwoLinesOnStandardError) {
  for (const auto& [args, what] :
       {std::pair{"--interval 0", "--interval needs more than 0 seconds, not '0'"},
        std::pair{"--bogus", "unrecognized option '--bogus'"},
        std::pair{"pictures", "unexpected argument 'pictures'"}}) {
    const TResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err, "vemlo-slideshow: " + std::string(what) +
                         "\nTry 'vemlo-slideshow --help' for more information.\n");
  }
}

}  // namespace

// The slideshow's settings step: the first run's defaults, two slideshows
// started at once, a settings file linked in from elsewhere, and the errors
// of settings that are no numbers.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/SettingsStep.h"
#include "framework/Errors.h"
#include "framework/SettingsText.h"
#include "tests/support/SettingsFiles.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

class SettingsStep : public test::SettingsFolder {
 protected:
  // The step's result, or the text of its error.
  std::string Run() {
    try {
      return std::to_string(ReadStoredSeconds(file));
    } catch (const std::exception& e) {
      return e.what();
    }
  }
};

// Ignores SIGXFSZ while it lives, so that a write past the file size limit
// fails rather than kills the process.
class TFileSizeSignalIgnored {
 public:
  TFileSizeSignalIgnored() : FSaved(std::signal(SIGXFSZ, SIG_IGN)) {}
  ~TFileSizeSignalIgnored() { std::signal(SIGXFSZ, FSaved); }
  TFileSizeSignalIgnored(const TFileSizeSignalIgnored&) = delete;
  TFileSizeSignalIgnored& operator=(const TFileSizeSignalIgnored&) = delete;

 private:
  void (*FSaved)(int);
};

TEST_F(SettingsStep, AFirstRunStoppedAtAnyPointLeavesNoKeyWithoutItsValues) {
  // A file size limit stops the first run's writing after any number of
  // bytes: what it leaves is what a slideshow starting at that moment reads.
  const TFileSizeSignalIgnored ignored;
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  for (rlim_t limit = 1; limit <= test::FirstRunSettingsFile.size(); ++limit) {
    SCOPED_TRACE("stopped after " + std::to_string(limit) + " bytes");
    fs::remove(file);
    rlimit small = saved;
    small.rlim_cur = limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string first = Run();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    if (limit == test::FirstRunSettingsFile.size()) {
      EXPECT_EQ(first, "8");
    }
    if (!fs::exists(file)) continue;
    ASSERT_EQ(Contents(file), test::FirstRunSettingsFile);
    ASSERT_EQ(Run(), "8");
  }
}

TEST_F(SettingsStep, SlideshowsStartedAtOnceOnAFirstRunAllStart) {
  // Each round, two processes wait at a pipe; closing it starts both at once
  // on a missing settings file. The first starts the slideshow once, the
  // second again and again meanwhile, as many slideshows starting a moment
  // apart would: one of them writes the first run's settings while the
  // others read.
  constexpr int Rounds = 100;
  constexpr int Restarts = 20;
  int failed = 0;
  std::string firstFailure;
  for (int round = 0; round < Rounds; ++round) {
    fs::remove(file);
    int start[2], report[2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(report), 0);
    pid_t children[2];
    for (int n = 0; n < 2; ++n) {
      children[n] = ::fork();
      ASSERT_GE(children[n], 0);
      if (children[n] == 0) {
        ::close(start[1]);
        ::close(report[0]);
        char byte;
        while (::read(start[0], &byte, 1) < 0) {
        }
        for (int run = 0; run < (n == 0 ? 1 : Restarts); ++run) {
          const std::string result = Run();
          if (result != "8") {
            const std::string line = result + "\n";
            (void)!::write(report[1], line.data(), line.size());
            ::_exit(1);
          }
        }
        ::_exit(0);
      }
    }
    ::close(start[0]);
    ::close(report[1]);
    ::close(start[1]);  // both go
    std::string reported;
    char buffer[512];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
      reported.append(buffer, size_t(got));
    ::close(report[0]);
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    if (firstFailure.empty()) firstFailure = reported;
    // However they met, the file is sound and holds the defaults.
    ASSERT_EQ(Contents(file), test::FirstRunSettingsFile) << "round " << round;
  }
  EXPECT_EQ(failed, 0) << "processes of " << 2 * Rounds
                       << " that met an error; the first: " << firstFailure;
}

TEST_F(SettingsStep, AFirstRunThroughALinkWritesTheFileTheLinkLeadsTo) {
  // A dotfiles folder holds a settings file without our key yet.
  fs::create_directories(folder / "dotfiles");
  Store(folder / "dotfiles" / "settings.reg", "Windows Registry Editor Version 5.00\n");
  fs::create_symlink("dotfiles/settings.reg", file);
  EXPECT_EQ(Run(), "8");
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(fs::read_symlink(file), "dotfiles/settings.reg");
  EXPECT_EQ(Contents(folder / "dotfiles" / "settings.reg"), test::FirstRunSettingsFile);
  EXPECT_EQ(Run(), "8");

  // A link to nothing stays, and the step says where it leads.
  fs::remove(folder / "dotfiles" / "settings.reg");
  EXPECT_EQ(Run(), "Failed to set data for 'reg_Showpause': Cannot write '" + file.string() +
                       "': the symbolic link leads to '" +
                       (folder / "dotfiles" / "settings.reg").string() + "', which does not exist");
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_FALSE(fs::exists(folder / "dotfiles" / "settings.reg"));
}

TEST_F(SettingsStep, ASettingThatIsNoNumberIsQuotedReadably) {
  struct TCase {
    const char* What;
    std::string Stored;  // between the quotes of reg_Showpause
    std::string Shown;   // between the quotes of the error
  };
  const TCase cases[] = {
      {"short", "8s", "8s"},
      {"a NUL",
       std::string("8\0"
                   "1",
                   3),
       "8\\01"},
      {"a NUL last", std::string("8\0", 2), "8\\0"},
      {"64 characters", std::string(63, '1') + "x", std::string(63, '1') + "x"},
      {"100 kB", std::string(100'000, '1') + "x", std::string(64, '1') + "\u2026 (100001 bytes)"},
      {"two-byte characters",
       [] {
         std::string text;
         for (int i = 0; i < 70; ++i) text += "\u00e9";
         return text;
       }(),
       [] {
         std::string text;
         for (int i = 0; i < 64; ++i) text += "\u00e9";
         return text + "\u2026 (140 bytes)";
       }()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Store(file,
          "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n"
          "\"reg_Showpause\"=\"" +
              c.Stored + "\"\r\n\"reg_photodir\"=\"c:\\\\\"\r\n\"reg_phototarget\"=\"1\"\r\n");
    EXPECT_EQ(Run(), "'" + c.Shown +
                         "' is not a valid integer value (setting \"reg_showpause\" in \"" +
                         file.string() + "\")");
  }
}

}  // namespace
}  // namespace vemlo

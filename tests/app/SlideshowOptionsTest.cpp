// The slideshow's command line, read without a window.

#include <gtest/gtest.h>

#include "app/SlideshowOptions.h"

namespace vemlo {
namespace {

using TArgs = std::vector<std::string>;

std::string Joined(const TArgs& args) {
  std::string line;
  for (const auto& a : args) line += "'" + a + "' ";
  return line;
}

TEST(SlideshowOptions, ReadsEveryOption) {
  const struct {
    TArgs args;
    std::optional<std::filesystem::path> folder;
    bool fit;
    std::optional<uint32_t> intervalMs;
  } cases[] = {
      {{}, std::nullopt, false, std::nullopt},
      {{"--fit"}, std::nullopt, true, std::nullopt},
      {{"--folder", "/home/me/My pictures"}, "/home/me/My pictures", false, std::nullopt},
      {{"--folder=rel/dir", "--fit", "--interval=2"}, "rel/dir", true, 2000},
      {{"--folder", "-odd"}, "-odd", false, std::nullopt},
      {{"--interval", "0.5"}, std::nullopt, false, 500},
      {{"--interval", "2.25"}, std::nullopt, false, 2250},
      {{"--interval", "0.001"}, std::nullopt, false, 1},
      {{"--interval", "007.10"}, std::nullopt, false, 7100},
      {{"--interval", "2147483"}, std::nullopt, false, 2147483000},
      {{"--interval", "2147483.647"}, std::nullopt, false, 2147483647},
      {{"--interval", "9", "--interval", "3"}, std::nullopt, false, 3000},
      {{"--fit", "--fit"}, std::nullopt, true, std::nullopt},
  };
  for (const auto& c : cases) {
    const TSlideshowCommandLine r = ParseSlideshowCommandLine(c.args);
    ASSERT_TRUE(r.Options) << Joined(c.args) << r.Err;
    EXPECT_EQ(r.Out, "") << Joined(c.args);
    EXPECT_EQ(r.Err, "") << Joined(c.args);
    EXPECT_EQ(r.Options->Folder, c.folder) << Joined(c.args);
    EXPECT_EQ(r.Options->Fit, c.fit) << Joined(c.args);
    EXPECT_EQ(r.Options->IntervalMs, c.intervalMs) << Joined(c.args);
  }
}

TEST(SlideshowOptions, HelpListsEveryOptionOnStandardOutput) {
  // --help wins over whatever else is on the line.
  for (const TArgs& args : {TArgs{"--help"}, TArgs{"--fit", "--help"}, TArgs{"x", "--help"}}) {
    const TSlideshowCommandLine r = ParseSlideshowCommandLine(args);
    EXPECT_FALSE(r.Options) << Joined(args);
    EXPECT_EQ(r.ExitCode, 0) << Joined(args);
    EXPECT_EQ(r.Err, "") << Joined(args);
    EXPECT_EQ(r.Out.rfind("Usage: vemlo-slideshow [--folder DIR] [--fit] [--interval SECONDS] "
                          "[--help] [--version]\n",
                          0),
              0u)
        << r.Out;
    for (const char* option :
         {"--folder DIR", "--fit", "--interval SECONDS", "--help", "--version"})
      EXPECT_NE(r.Out.find("\n  " + std::string(option) + " "), std::string::npos)
          << option << " in\n"
          << r.Out;
    EXPECT_NE(r.Out.find("\nWith no options the slideshow shows the pictures of the folder vemlo"),
              std::string::npos)
        << r.Out;
  }
}

TEST(SlideshowOptions, VersionIsTheProgramAndTheProjectVersion) {
  const TSlideshowCommandLine r = ParseSlideshowCommandLine({"--version"});
  EXPECT_FALSE(r.Options);
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Out, "vemlo-slideshow " VEMLO_VERSION "\n");
  EXPECT_EQ(r.Err, "");
  EXPECT_STRNE(VEMLO_VERSION, "");
}

TEST(SlideshowOptions, RefusesWhatMakesNoSenseInOneLine) {
  const std::string seconds = "--interval needs a number of seconds, such as 2 or 0.5, not ";
  const struct {
    TArgs args;
    std::string what;
  } cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"-f"}, "unrecognized option '-f'"},
      {{"--fold", "x"}, "unrecognized option '--fold'"},
      {{"pictures"}, "unexpected argument 'pictures'"},
      {{"--fit", "--", "--folder"}, "unexpected argument '--folder'"},
      {{"--folder", "a", "b"}, "unexpected argument 'b'"},
      {{"--folder"}, "--folder needs a value"},
      {{"--folder="}, "--folder needs a value"},
      {{"--folder", ""}, "--folder needs a folder name, not an empty one"},
      {{"--interval"}, "--interval needs a value"},
      {{"--fit=yes"}, "--fit takes no value"},
      {{"--interval", ""}, seconds + "''"},
      {{"--interval", "abc"}, seconds + "'abc'"},
      {{"--interval", "-1"}, seconds + "'-1'"},
      {{"--interval", "+2"}, seconds + "'+2'"},
      {{"--interval", "1e3"}, seconds + "'1e3'"},
      {{"--interval", " 2"}, seconds + "' 2'"},
      {{"--interval", ".5"}, seconds + "'.5'"},
      {{"--interval", "5."}, seconds + "'5.'"},
      {{"--interval", "1.2.3"}, seconds + "'1.2.3'"},
      {{"--interval", "0"}, "--interval needs more than 0 seconds, not '0'"},
      {{"--interval=0.000"}, "--interval needs more than 0 seconds, not '0.000'"},
      {{"--interval", "0.0005"}, "--interval takes at most three decimals, not '0.0005'"},
      {{"--interval", "2147483.648"},
       "--interval takes at most 2147483.647 seconds, not '2147483.648'"},
      {{"--interval", "99999999999999999999999"},
       "--interval takes at most 2147483.647 seconds, not '99999999999999999999999'"},
  };
  for (const auto& [args, what] : cases) {
    const TSlideshowCommandLine r = ParseSlideshowCommandLine(args);
    EXPECT_FALSE(r.Options) << Joined(args);
    EXPECT_EQ(r.ExitCode, 2) << Joined(args);
    EXPECT_EQ(r.Out, "") << Joined(args);
    EXPECT_EQ(r.Err,
              "vemlo-slideshow: " + what + "\nTry 'vemlo-slideshow --help' for more information.\n")
        << Joined(args);
  }
}

}  // namespace
}  // namespace vemlo

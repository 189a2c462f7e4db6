// The slideshow's command line, read without a window.

#include <gtest/gtest.h>

#include "app/SlideshowOptions.h"
#include "effects/EffectTable.h"
#include "tests/support/UsageErrors.h"

namespace vemlo {
namespace {

using TArgs = std::vector<std::string>;

using test::Joined;

// Feeds argument lists to ParseSlideshowCommandLine and checks what it returns: either filled
// Options with empty Out and Err, or no Options and a text to print. The tables cover accepted
// lines, then help and version, then refusals. A separate step, ResolveScreensaverWindow, takes
// parsed options and the value of an environment variable and changes the options in place, so it
// runs after parsing. Numbers the line leaves out stay empty optionals, which keeps them apart
// from a given 0.
TEST(SlideshowOptions, ReadsEveryOption) {
  const struct {
    TArgs args;
    std::optional<std::filesystem::path> folder;
    bool fit;
    // Whole milliseconds worked out from decimal seconds: 2.25 gives 2250 and 007.10 gives 7100.
    // The largest, 2147483.647, gives 2147483647, the highest value of a signed 32-bit integer.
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
  // A repeated option takes its last value (9, then 3, gives 3000), and the word after --folder is
  // its value even when it starts with a dash.
  for (const auto& c : cases) {
    const TSlideshowCommandLine r = ParseSlideshowCommandLine(c.args);
    // Stops the test when parsing failed, because the checks below dereference Options.
    ASSERT_TRUE(r.Options) << Joined(c.args) << r.Err;
    EXPECT_EQ(r.Out, "") << Joined(c.args);
    EXPECT_EQ(r.Err, "") << Joined(c.args);
    EXPECT_EQ(r.Options->Folder, c.folder) << Joined(c.args);
    EXPECT_EQ(r.Options->Fit, c.fit) << Joined(c.args);
    EXPECT_EQ(r.Options->IntervalMs, c.intervalMs) << Joined(c.args);
  }
}

TEST(SlideshowOptions, ReadsTheOptionsOfTheShowsShape) {
  const struct {
    TArgs args;
    bool keys, shuffle, captions;
    // Zero is a seed like any other, so only the empty optional means that none was given.
    // 4294967295, the largest 32-bit unsigned value, is the top of the range.
    std::optional<uint64_t> seed;
    // Styles in the order written, with ranges spelled out: "3-5,Fade, 1" becomes 3, 4, 5, the
    // number of Fade, 1. The blank after the comma is dropped.
    std::vector<TShowStyle> styles;
    std::optional<unsigned> step, delay;
  } cases[] = {
      {{}, false, false, false, std::nullopt, {}, std::nullopt, std::nullopt},
      {{"--keys"}, true, false, false, std::nullopt, {}, std::nullopt, std::nullopt},
      {{"--shuffle"}, false, true, false, std::nullopt, {}, std::nullopt, std::nullopt},
      {{"--shuffle", "--seed", "0"}, false, true, false, 0, {}, std::nullopt, std::nullopt},
      {{"--seed=4294967295", "--shuffle"},
       false,
       true,
       false,
       4294967295u,
       {},
       std::nullopt,
       std::nullopt},
      {{"--captions", "--keys"}, true, false, true, std::nullopt, {}, std::nullopt, std::nullopt},
      {{"--styles", "3-5,Fade, 1"},
       false,
       false,
       false,
       std::nullopt,
       {3, 4, 5, *StyleOfName("Fade"), 1},
       std::nullopt,
       std::nullopt},
      {{"--styles=150"}, false, false, false, std::nullopt, {150}, std::nullopt, std::nullopt},
      {{"--step", "1", "--delay", "0"}, false, false, false, std::nullopt, {}, 1, 0},
      {{"--step=100", "--delay=1000"}, false, false, false, std::nullopt, {}, 100, 1000},
  };
  // --seed may stand before --shuffle, so whether the two go together can be judged only once the
  // whole line is read.
  for (const auto& c : cases) {
    const TSlideshowCommandLine r = ParseSlideshowCommandLine(c.args);
    ASSERT_TRUE(r.Options) << Joined(c.args) << r.Err;
    EXPECT_EQ(r.Options->Keys, c.keys) << Joined(c.args);
    EXPECT_EQ(r.Options->Shuffle, c.shuffle) << Joined(c.args);
    EXPECT_EQ(r.Options->Captions, c.captions) << Joined(c.args);
    EXPECT_EQ(r.Options->Seed, c.seed) << Joined(c.args);
    EXPECT_EQ(r.Options->Styles, c.styles) << Joined(c.args);
    EXPECT_EQ(r.Options->Step, c.step) << Joined(c.args);
    EXPECT_EQ(r.Options->DelayMs, c.delay) << Joined(c.args);
  }
}

TEST(SlideshowOptions, AScreensaversWindowIsNamedWithOneDashOrTwo) {
  const struct {
    TArgs args;
    // Hex with 0x or 0X and decimal both work: 0X2A is 2 * 16 + 10 = 42. The largest id accepted
    // is 0xffffffff. Both spellings of the option set the same value, so the later one wins.
    std::optional<uint64_t> windowId;
    bool root;
    std::optional<std::filesystem::path> folder;
  } cases[] = {
      {{"--window-id", "0x1a00003"}, 0x1a00003, false, std::nullopt},
      {{"--window-id=0X2A"}, 42, false, std::nullopt},
      {{"-window-id", "12345"}, 12345, false, std::nullopt},
      {{"-window-id=7"}, 7, false, std::nullopt},
      {{"--window-id", "0xffffffff"}, 0xffffffff, false, std::nullopt},
      {{"--window-id", "5", "-window-id", "6"}, 6, false, std::nullopt},
      {{"--root"}, std::nullopt, true, std::nullopt},
      {{"-root", "--fit"}, std::nullopt, true, std::nullopt},
      // As an option's value it is a name like any other.
      {{"--folder", "-root"}, std::nullopt, false, "-root"},
      {{"--folder", "-window-id", "-root"}, std::nullopt, true, "-window-id"},
  };
  // In the last row --folder takes -window-id as its value, so the parser reads -root next as an
  // option and sets Root.
  for (const auto& c : cases) {
    const TSlideshowCommandLine r = ParseSlideshowCommandLine(c.args);
    ASSERT_TRUE(r.Options) << Joined(c.args) << r.Err;
    EXPECT_EQ(r.Options->WindowId, c.windowId) << Joined(c.args);
    EXPECT_EQ(r.Options->Root, c.root) << Joined(c.args);
    EXPECT_EQ(r.Options->Folder, c.folder) << Joined(c.args);
    // A window id or the root flag is enough to make the run a screensaver's; the optional counts
    // as true whenever it holds an id.
    EXPECT_EQ(r.Options->Screensaver(), c.windowId || c.root) << Joined(c.args);
  }
}

TEST(SlideshowOptions, XScreensaverWindowNamesTheWindowUnlessTheCommandLineDoes) {
  const struct {
    TArgs args;
    // Stands for the environment variable's value. Null and the empty text both leave the options
    // as they were.
    const char* variable;
    std::optional<uint64_t> windowId;
    bool root;
  } cases[] = {
      {{}, nullptr, std::nullopt, false},
      {{}, "", std::nullopt, false},
      {{}, "0x400001", 0x400001, false},
      {{}, "4194305", 4194305, false},
      {{"--window-id", "5"}, "6", 5, false},
      {{"--root"}, "0x123", 0x123, false},  // the screensaver's virtual root
      {{"--root"}, nullptr, std::nullopt, true},
  };
  for (const auto& c : cases) {
    const TSlideshowCommandLine r = ParseSlideshowCommandLine(c.args);
    ASSERT_TRUE(r.Options) << Joined(c.args);
    // Resolving changes its argument, so it works on a copy; r is const.
    TSlideshowOptions options = *r.Options;
    ResolveScreensaverWindow(options, c.variable);
    EXPECT_EQ(options.WindowId, c.windowId) << Joined(c.args) << (c.variable ? c.variable : "-");
    // With --root, a window id in the variable replaces the root flag: 0x123 fills WindowId and
    // clears Root. An id on the command line, 5 against 6, is kept.
    EXPECT_EQ(options.Root, c.root) << Joined(c.args) << (c.variable ? c.variable : "-");
  }
  TSlideshowOptions options;
  try {
    ResolveScreensaverWindow(options, "junk");
    FAIL() << "no error";
  } catch (const EUsageError& e) {
    EXPECT_STREQ(e.what(),
                 "XSCREENSAVER_WINDOW needs an X11 window id, decimal or 0x hex, not 'junk'");
  }
}

TEST(SlideshowOptions, HelpListsEveryOptionOnStandardOutput) {
  // --help wins over whatever else is on the line.
  for (const TArgs& args : {TArgs{"--help"}, TArgs{"--fit", "--help"}, TArgs{"x", "--help"}}) {
    const TSlideshowCommandLine r = ParseSlideshowCommandLine(args);
    // No Options means there is nothing to run; with exit code 0 and an empty Err, that is a
    // normal end and not a refusal.
    EXPECT_FALSE(r.Options) << Joined(args);
    EXPECT_EQ(r.ExitCode, 0) << Joined(args);
    EXPECT_EQ(r.Err, "") << Joined(args);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // text begins with the usage line.
    EXPECT_EQ(r.Out.rfind("Usage: vemlo-slideshow [--folder DIR] [--fit] [--interval SECONDS] "
                          "[--keys]\n",
                          0),
              0u)
        << r.Out;
    // The line break, two blanks and closing blank tie each match to the option's own entry, so a
    // mention in the usage line does not count.
    for (const char* option : {"--folder DIR", "--fit", "--interval SECONDS", "--keys", "--shuffle",
                               "--seed K", "--captions", "--styles LIST", "--step N", "--delay MS",
                               "--window-id ID", "--root", "--help", "--version"})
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
  // An empty version would satisfy the comparison above, so it is ruled out here.
  EXPECT_STRNE(VEMLO_VERSION, "");
}

TEST(SlideshowOptions, RefusesWhatMakesNoSenseInOneLine) {
  const std::string seconds = "--interval needs a number of seconds, such as 2 or 0.5, not ";
  // Each entry pairs a line with the message it must give. 2147483.648 is one thousandth of a
  // second over the limit, and the long row of nines must be called too large and not wrap to a
  // small number. After -- an option's name is a plain argument, so --folder there is unexpected
  // and does not lack a value.
  std::vector<test::TUsageErrorCase> cases = {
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
      {{"--interval", "0.0005"}, "--interval takes at most 3 decimals, not '0.0005'"},
      {{"--interval", "2147483.648"},
       "--interval takes at most 2147483.647 seconds, not '2147483.648'"},
      {{"--interval", "99999999999999999999999"},
       "--interval takes at most 2147483.647 seconds, not '99999999999999999999999'"},
      {{"--window-id"}, "--window-id needs a value"},
      {{"-window-id"}, "--window-id needs a value"},
      {{"--root=1"}, "--root takes no value"},
      {{"--fit", "--", "-root"}, "unexpected argument '-root'"},
      {{"--root", "--window-id", "5"}, "--window-id and --root cannot be used together"},
      {{"--keys", "--root"},
       "--keys cannot be used with --window-id or --root: a screensaver's keys are the "
       "screensaver's"},
      {{"--seed", "5"}, "--seed goes with --shuffle"},
      {{"--shuffle", "--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not '-1'"},
      {{"--shuffle", "--seed", "4294967296"},
       "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
      {{"--styles"}, "--styles needs a value"},
      {{"--styles", "1-34,Bogus"}, "--styles: no style is named 'Bogus'"},
      {{"--styles", "0"}, "--styles: '0': styles are numbered 1 to 150"},
      {{"--styles", "151"}, "--styles: '151': styles are numbered 1 to 150"},
      {{"--styles", "9-3"}, "--styles: '9-3': a range goes from low to high"},
      {{"--styles", "1,,2"}, "--styles: an empty item in the list of styles"},
      {{"--step", "0"}, "--step needs a whole number from 1 to 100, not '0'"},
      {{"--step", "101"}, "--step needs a whole number from 1 to 100, not '101'"},
      {{"--step", "4.5"}, "--step needs a whole number from 1 to 100, not '4.5'"},
      {{"--delay", "-1"}, "--delay needs a whole number from 0 to 1000, not '-1'"},
      {{"--delay", "1001"}, "--delay needs a whole number from 0 to 1000, not '1001'"},
      {{"--keys=yes"}, "--keys takes no value"},
  };
  // These ids share one message, so the loop adds a case for each. 4294967296 and 0x100000000 are
  // the same number, one above the largest id; 0 is refused in either notation.
  for (const char* id : {"abc", "0", "0x", "0x0", "-1", "+5", "0x1g", "12ab", "4294967296",
                         "0x100000000", "99999999999999999999999", " 5"})
    cases.push_back(
        {{"--window-id", id},
         "--window-id needs an X11 window id, decimal or 0x hex, not '" + std::string(id) + "'"});
  test::ExpectUsageErrors("vemlo-slideshow", ParseSlideshowCommandLine, cases);
}

}  // namespace
}  // namespace vemlo

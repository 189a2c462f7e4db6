/*
 * Checks how ParseRenderCommandLine turns argument lists into options, a finished early exit or a
 * usage error, without starting the renderer. Lines that should be accepted go through Parsed,
 * which expects no output and hands back the options for comparison. Lines that end early, such as
 * --help and --version, are parsed directly and judged by exit code and text. Refusals form one
 * table of arguments and messages, given to test::ExpectUsageErrors together with the parser. The
 * tests share no state, so they can run alone or in any order.
 */
#include <gtest/gtest.h>

#include "tests/support/UsageErrors.h"
#include "tools/vemlo-render/RenderOptions.h"

namespace vemlo {
namespace {

using TArgs = std::vector<std::string>;

using test::Joined;

// Unexpected output only records a failure and lets the test go on, but missing options throw:
// there would be nothing to dereference, and gtest reports the exception as a failure of the
// calling test.
TRenderOptions Parsed(const TArgs& args) {
  const TRenderCommandLine c = ParseRenderCommandLine(args);
  EXPECT_TRUE(c.Out.empty() && c.Err.empty()) << Joined(args) << c.Out << c.Err;
  if (!c.Options) throw std::runtime_error("no options from " + Joined(args));
  return *c.Options;
}

TEST(RenderOptions, ReadsAFrameRequest) {
  const auto o = Parsed({"--from", "a.jpg", "--to", "b.bmp", "--style", "Fade", "--step", "7",
                         "--progress", "33", "--seed", "4294967295", "--out", "f.png"});
  EXPECT_EQ(o.Mode, TRenderOptions::TMode::Frame);
  EXPECT_EQ(o.From, "a.jpg");
  EXPECT_EQ(o.To, "b.bmp");
  // The name is resolved while parsing, so Style holds a number whichever way the style was given.
  EXPECT_EQ(o.Style, 118);
  EXPECT_EQ(o.Step, 7);
  EXPECT_EQ(o.Progress, 33);
  // The top of the range, 2^32 - 1, which a signed 32-bit integer could not hold. One more,
  // 4294967296, is refused in the last test.
  EXPECT_EQ(o.Seed, 4294967295u);
  EXPECT_EQ(o.Out, "f.png");
}

TEST(RenderOptions, ValuesAfterAnEqualsSignAndTheLastOfARepeat) {
  // The two repeats mix the spellings in opposite orders: --step 3 then --step=9 leaves 9, and
  // --out=f.png then --out g.bmp leaves g.bmp. So the later one wins whichever form it has.
  const auto o = Parsed({"--from=a b.jpg", "--to=b.bmp", "--style=Fade", "--step", "3", "--step=9",
                         "--out=f.png", "--out", "g.bmp"});
  EXPECT_EQ(o.From, "a b.jpg");
  EXPECT_EQ(o.To, "b.bmp");
  EXPECT_EQ(o.Style, 118);
  EXPECT_EQ(o.Step, 9);
  EXPECT_EQ(o.Out, "g.bmp");
}

TEST(RenderOptions, DefaultsAndRuns) {
  // Style 0 is the lowest number allowed and has to count as given, not as missing. --step and
  // --seed are left out to show their defaults.
  const auto o =
      Parsed({"--from", "a", "--to", "b", "--style", "0", "--reverse", "--frames", "out"});
  EXPECT_EQ(o.Mode, TRenderOptions::TMode::Frames);
  EXPECT_EQ(o.Style, 0);
  EXPECT_EQ(o.Step, 4);
  EXPECT_EQ(o.Seed, 0u);
  EXPECT_TRUE(o.Reverse);
  EXPECT_EQ(o.Frames, "out");
  EXPECT_EQ(Parsed({"--list"}).Mode, TRenderOptions::TMode::List);
  // A gallery needs neither pictures nor a style, and it accepts --progress, which is refused
  // beside --frames.
  const auto g = Parsed({"--gallery", "g.png", "--progress", "25"});
  EXPECT_EQ(g.Mode, TRenderOptions::TMode::Gallery);
  EXPECT_EQ(g.Progress, 25);
  EXPECT_EQ(g.Gallery, "g.png");
}

TEST(RenderOptions, HelpListsEveryOptionOnStandardOutput) {
  // --help wins over whatever else is on the line.
  for (const TArgs& args :
       {TArgs{"--help"}, TArgs{"--bogus", "--help"}, TArgs{"--list", "--help"}}) {
    // Without --help, the second line would be refused for --bogus and the third for an argument
    // beside --list.
    const TRenderCommandLine c = ParseRenderCommandLine(args);
    EXPECT_FALSE(c.Options) << Joined(args);
    EXPECT_EQ(c.ExitCode, 0) << Joined(args);
    EXPECT_EQ(c.Err, "") << Joined(args);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the usage line.
    EXPECT_EQ(c.Out.rfind("Usage: vemlo-render --list\n", 0), 0u) << c.Out;
    for (const char* option :
         {"--list", "--from OLD", "--to NEW", "--style N", "--step S", "--progress P", "--seed K",
          "--reverse", "--out FILE", "--frames DIR", "--gallery FILE", "--help", "--version"}) {
      // The line break and indent before the option and the space after it tie the match to the
      // option's own entry, so a mention inside another entry's text does not count.
      const std::string line = "\n  " + std::string(option) + " ";
      EXPECT_NE(c.Out.find(line), std::string::npos) << option << " in\n" << c.Out;
    }
  }
}

TEST(RenderOptions, VersionIsTheProgramAndTheProjectVersion) {
  const TRenderCommandLine c = ParseRenderCommandLine({"--version"});
  EXPECT_FALSE(c.Options);
  EXPECT_EQ(c.ExitCode, 0);
  EXPECT_EQ(c.Out, "vemlo-render " VEMLO_VERSION "\n");
  EXPECT_EQ(c.Err, "");
  // With an empty version the comparison above could still hold, with nothing after the program's
  // name.
  EXPECT_STRNE(VEMLO_VERSION, "");
}

TEST(RenderOptions, RefusesWhatMakesNoSenseInOneLine) {
  const TArgs base = {"--from", "a", "--to", "b", "--style", "3"};
  // The extra arguments go after the base, so a second --style there replaces the base's 3 and is
  // the one that gets checked.
  const auto with = [&](TArgs extra) {
    TArgs a = base;
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  // Numbers are tried just outside their ranges, such as 151 for 0 to 150, and 0 and 101 for 1 to
  // 100. "-1" after --progress is read as its value, not as an option, and "5x" shows that
  // trailing characters are not dropped. Some lines break more than one rule, so their rows also
  // fix which message comes first: "-x --list" is told about -x.
  test::ExpectUsageErrors(
      "vemlo-render", ParseRenderCommandLine,
      {
          {{}, "--from and --to are needed"},
          {{"--list", "--style", "1"}, "--list takes no other arguments"},
          {{"--bogus"}, "unrecognized option '--bogus'"},
          {{"-x", "--list"}, "unrecognized option '-x'"},
          {{"--list", "extra"}, "unexpected argument 'extra'"},
          {{"--list", "--", "-x"}, "unexpected argument '-x'"},
          {{"--from"}, "--from needs a value"},
          {{"--from", "a", "--to", "b", "--out", "x.png"}, "--style is needed"},
          {{"--to", "b", "--style", "3", "--out", "x.png"}, "--from and --to are needed"},
          {with({}), "give either --out or --frames"},
          {with({"--out", "x.png", "--frames", "d"}), "give either --out or --frames"},
          {with({"--out", "x.png", "--style", "151"}),
           "--style needs a whole number from 0 to 150, not '151'"},
          {with({"--out", "x.png", "--style", "No such style"}),
           "--style: no style is named 'No such style'"},
          {with({"--out", "x.png", "--step", "0"}),
           "--step needs a whole number from 1 to 100, not '0'"},
          {with({"--out", "x.png", "--step=101"}),
           "--step needs a whole number from 1 to 100, not '101'"},
          {with({"--out", "x.png", "--progress", "-1"}),
           "--progress needs a whole number from 0 to 100, not '-1'"},
          {with({"--out", "x.png", "--progress", "5x"}),
           "--progress needs a whole number from 0 to 100, not '5x'"},
          {with({"--out", "x.png", "--seed", "4294967296"}),
           "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
          {with({"--out", "x.png", "--reverse"}),
           "--reverse goes with --frames or an animation, not a .png or .bmp --out"},
          {with({"--frames", "d", "--reverse=yes"}), "--reverse takes no value"},
          {with({"--frames", "d", "--progress", "50"}), "--progress goes with --out, not --frames"},
          {with({"--out"}), "--out needs a value"},
          {with({"--out="}), "--out needs a value"},
          {{"--gallery", "g.png", "--style", "3"},
           "--gallery shows every style: no --style, --out, --frames or --reverse"},
          {{"--gallery", "g.png", "--from", "a"},
           "--gallery takes both --from and --to, or neither"},
          {{"--gallery", "g.png", "--frames", "d"},
           "--gallery shows every style: no --style, --out, --frames or --reverse"},
      });
}

}  // namespace
}  // namespace vemlo

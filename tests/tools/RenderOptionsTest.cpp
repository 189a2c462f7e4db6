#include <gtest/gtest.h>

#include "tools/vemlo-render/RenderOptions.h"

namespace vemlo {
namespace {

using TArgs = std::vector<std::string>;

TEST(RenderOptions, ReadsAFrameRequest) {
  const auto o =
      ParseRenderOptions({"--from", "a.jpg", "--to", "b.bmp", "--style", "Fade", "--step", "7",
                          "--progress", "33", "--seed", "4294967295", "--out", "f.png"});
  EXPECT_EQ(o.Mode, TRenderOptions::TMode::Frame);
  EXPECT_EQ(o.Style, 118);
  EXPECT_EQ(o.Step, 7);
  EXPECT_EQ(o.Progress, 33);
  EXPECT_EQ(o.Seed, 4294967295u);
  EXPECT_EQ(o.Out, "f.png");
}

TEST(RenderOptions, DefaultsAndRuns) {
  const auto o = ParseRenderOptions(
      {"--from", "a", "--to", "b", "--style", "0", "--reverse", "--frames", "out"});
  EXPECT_EQ(o.Mode, TRenderOptions::TMode::Frames);
  EXPECT_EQ(o.Style, 0);
  EXPECT_EQ(o.Step, 4);
  EXPECT_EQ(o.Seed, 0u);
  EXPECT_TRUE(o.Reverse);
  EXPECT_EQ(ParseRenderOptions({"--list"}).Mode, TRenderOptions::TMode::List);
  const auto g = ParseRenderOptions({"--gallery", "g.png", "--progress", "25"});
  EXPECT_EQ(g.Mode, TRenderOptions::TMode::Gallery);
  EXPECT_EQ(g.Progress, 25);
}

TEST(RenderOptions, RefusesWhatMakesNoSense) {
  const TArgs base = {"--from", "a", "--to", "b", "--style", "3"};
  const auto with = [&](TArgs extra) {
    TArgs a = base;
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  const TArgs bad[] = {
      {},
      {"--list", "--style", "1"},
      {"--bogus"},
      {"--from", "a", "--to", "b", "--out", "x.png"},  // no style
      with({}),                                        // no output
      with({"--out", "x.png", "--frames", "d"}),
      with({"--out", "x.png", "--style", "151"}),
      with({"--out", "x.png", "--style", "No such style"}),
      with({"--out", "x.png", "--step", "0"}),
      with({"--out", "x.png", "--step", "101"}),
      with({"--out", "x.png", "--progress", "-1"}),
      with({"--out", "x.png", "--progress", "5x"}),
      with({"--out", "x.png", "--seed", "4294967296"}),
      with({"--out", "x.png", "--reverse"}),
      with({"--frames", "d", "--progress", "50"}),
      with({"--out"}),
      {"--gallery", "g.png", "--style", "3"},
      {"--gallery", "g.png", "--from", "a"},
      {"--gallery", "g.png", "--frames", "d"},
  };
  for (const TArgs& args : bad) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_THROW(ParseRenderOptions(args), EUsageError) << line;
  }
}

}  // namespace
}  // namespace vemlo

/*
 * Calls ParseRenderCommandLine directly on lists of arguments and compares what it gives back: the
 * Options of a line that makes sense, or the error of one that does not. RunWith completes the
 * cases about a single run, while gallery cases are spelled out whole. Refusals go through
 * test::ExpectUsageErrors, which compares the entire error text, so rewording a message means
 * changing it here too. The tests share only the constant Run and can go in any order.
 */
#include <gtest/gtest.h>

#include "tests/support/UsageErrors.h"
#include "tools/vemlo-render/RenderOptions.h"

namespace vemlo {
namespace {

using TArgs = std::vector<std::string>;
using TMode = TRenderOptions::TMode;

using test::Joined;

// Names no output, so that each case adds the --out or --frames it is about.
const TArgs Run = {"--from", "a", "--to", "b", "--style", "3"};

// Works on a copy, with extra after the shared arguments: RunWith({"--out", "r.gif"}) gives eight
// arguments ending in --out r.gif.
TArgs RunWith(const TArgs& extra) {
  TArgs a = Run;
  a.insert(a.end(), extra.begin(), extra.end());
  return a;
}

// What a row leaves out shows the defaults: 40, 1000, lossy, no dithering. Between them the rows
// also cover endings in mixed case, the --name=value form, and both ends of the range 1 to 60000.
// With --animated, even "d.png" gives an animated gallery.
TEST(AnimationOptions, ReadsAnimationsAndTheirSettings) {
  const struct {
    TArgs Args;
    TMode Mode;
    // In milliseconds: Delay is the time of each frame but the last, Hold that of the last.
    int Delay, Hold;
    bool Lossless;
    TDither Dither;
  } cases[] = {
      {RunWith({"--out", "r.webp"}), TMode::Animation, 40, 1000, false, TDither::None},
      {RunWith({"--out", "r.WebP", "--reverse", "--delay", "16", "--hold", "60000", "--lossless"}),
       TMode::Animation, 16, 60000, true, TDither::None},
      {RunWith({"--out", "r.gif", "--dither", "ordered"}), TMode::Animation, 40, 1000, false,
       TDither::Ordered},
      {RunWith({"--out=r.GIF", "--dither=floyd-steinberg", "--delay=1"}), TMode::Animation, 1, 1000,
       false, TDither::FloydSteinberg},
      {{"--gallery", "d", "--animated"}, TMode::AnimatedGallery, 40, 1000, false, TDither::None},
      {{"--gallery", "d.png", "--animated", "--lossless", "--hold", "1"},
       TMode::AnimatedGallery,
       40,
       1,
       true,
       TDither::None},
  };
  for (const auto& c : cases) {
    const TRenderCommandLine line = ParseRenderCommandLine(c.Args);
    // Stops here on a refused line, as the checks below dereference Options; Err then tells why it
    // was refused.
    ASSERT_TRUE(line.Options) << Joined(c.Args) << line.Err;
    EXPECT_EQ(line.Options->Mode, c.Mode) << Joined(c.Args);
    EXPECT_EQ(line.Options->Delay, c.Delay) << Joined(c.Args);
    EXPECT_EQ(line.Options->Hold, c.Hold) << Joined(c.Args);
    EXPECT_EQ(line.Options->Lossless, c.Lossless) << Joined(c.Args);
    EXPECT_EQ(line.Options->Dither, c.Dither) << Joined(c.Args);
  }
}

TEST(AnimationOptions, GallerySize) {
  // The limits 8 and 1024 are each tried on both sides, and width and height differ, so swapping
  // them would fail. 160x120 is also the default: the other two rows show that the text is really
  // read.
  for (const auto& [text, width, height] :
       {std::tuple{"8x1024", 8, 1024}, std::tuple{"160x120", 160, 120},
        std::tuple{"1024x8", 1024, 8}}) {
    const TRenderCommandLine line =
        ParseRenderCommandLine({"--gallery", "d", "--animated", "--size", text});
    ASSERT_TRUE(line.Options) << text << line.Err;
    EXPECT_EQ(line.Options->GalleryWidth, width);
    EXPECT_EQ(line.Options->GalleryHeight, height);
  }
  const TRenderCommandLine fallback = ParseRenderCommandLine({"--gallery", "d", "--animated"});
  ASSERT_TRUE(fallback.Options);
  EXPECT_EQ(fallback.Options->GalleryWidth, 160);
  EXPECT_EQ(fallback.Options->GalleryHeight, 120);
}

// Some rows fix which complaint wins: a stray 'd' is reported before the missing --gallery. An
// option counts as given whatever its value, so --dither none is refused for a .bmp although none
// is the default.
TEST(AnimationOptions, RefusesWhatMakesNoSenseInOneLine) {
  // Starts with a space because each row puts the option's name in front.
  const std::string anywhere =
      " goes with an animation: a .webp or .gif --out, or --gallery --animated";
  const std::string size = "--size needs WIDTHxHEIGHT, each side from 8 to 1024, not ";
  // The sizes miss by one (7, 1025), lack a side, carry a sign, have a third side, or overflow a
  // 32-bit int, which must be refused and not wrapped into range. Likewise 0 and 60001 lie just
  // outside the range for times.
  test::ExpectUsageErrors(
      "vemlo-render", ParseRenderCommandLine,
      {
          {{"--animated", "d"}, "unexpected argument 'd'"},
          {{"--animated"}, "--animated goes with --gallery"},
          {RunWith({"--out", "r.webp", "--animated"}), "--animated goes with --gallery"},
          {{"--gallery", "d", "--animated", "--progress", "5"},
           "--progress goes with a still --gallery, not --animated"},
          {{"--gallery", "d", "--animated", "--style", "3"},
           "--gallery shows every style: no --style, --out, --frames or --reverse"},
          {{"--gallery", "d", "--animated", "--reverse"},
           "--gallery shows every style: no --style, --out, --frames or --reverse"},
          {{"--gallery", "d", "--animated", "--to", "b"},
           "--gallery takes both --from and --to, or neither"},
          {{"--gallery", "d", "--animated", "--dither", "ordered"},
           "--dither goes with a .gif --out"},
          {{"--gallery", "g.webp"},
           "--gallery FILE is a .png or .bmp picture; --gallery DIR --animated writes animations"},
          {RunWith({"--out", "r.webp", "--progress", "5"}),
           "--progress goes with a .png or .bmp --out, not an animation"},
          {RunWith({"--out", "r.png", "--reverse"}),
           "--reverse goes with --frames or an animation, not a .png or .bmp --out"},
          {RunWith({"--out", "r.png", "--delay", "5"}), "--delay" + anywhere},
          {RunWith({"--frames", "d", "--hold", "5"}), "--hold" + anywhere},
          {{"--gallery", "g.png", "--lossless"}, "--lossless" + anywhere},
          {RunWith({"--out", "r.bmp", "--dither", "none"}), "--dither" + anywhere},
          {RunWith({"--out", "r.gif", "--lossless"}), "--lossless goes with WebP, not GIF"},
          {RunWith({"--out", "r.webp", "--dither", "ordered"}), "--dither goes with a .gif --out"},
          {RunWith({"--out", "r.gif", "--dither", "random"}),
           "--dither needs none, ordered or floyd-steinberg, not 'random'"},
          {RunWith({"--out", "r.webp", "--delay", "0"}),
           "--delay needs a whole number from 1 to 60000, not '0'"},
          {RunWith({"--out", "r.webp", "--hold", "60001"}),
           "--hold needs a whole number from 1 to 60000, not '60001'"},
          {RunWith({"--out", "r.webp", "--size", "20x20"}),
           "--size goes with --slideshow or --gallery --animated"},
          {{"--gallery", "g.png", "--size", "20x20"},
           "--size goes with --slideshow or --gallery --animated"},
          {{"--gallery", "d", "--animated", "--size", "7x20"}, size + "'7x20'"},
          {{"--gallery", "d", "--animated", "--size", "20x1025"}, size + "'20x1025'"},
          {{"--gallery", "d", "--animated", "--size", "20"}, size + "'20'"},
          {{"--gallery", "d", "--animated", "--size", "x20"}, size + "'x20'"},
          {{"--gallery", "d", "--animated", "--size", "+20x20"}, size + "'+20x20'"},
          {{"--gallery", "d", "--animated", "--size", "20x20x20"}, size + "'20x20x20'"},
          {{"--gallery", "d", "--animated", "--size", "99999999999999x20"},
           size + "'99999999999999x20'"},
      });
}

TEST(AnimationOptions, HelpListsThem) {
  const TRenderCommandLine c = ParseRenderCommandLine({"--help"});
  // The line break and two spaces before, and the space after, make sure the option heads its own
  // entry: a mention inside another option's description does not count.
  for (const char* option :
       {"--animated", "--size WxH", "--delay MS", "--hold MS", "--lossless", "--dither D"})
    EXPECT_NE(c.Out.find("\n  " + std::string(option) + " "), std::string::npos)
        << option << " in\n"
        << c.Out;
  // These two forms may stand anywhere in the help, so they are sought without the layout around
  // them.
  EXPECT_NE(c.Out.find("--out FILE.webp|FILE.gif"), std::string::npos) << c.Out;
  EXPECT_NE(c.Out.find("--gallery DIR --animated"), std::string::npos) << c.Out;
}

}  // namespace
}  // namespace vemlo

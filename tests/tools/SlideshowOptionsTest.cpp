// The slideshow video's command line.

#include <gtest/gtest.h>

#include "tests/support/UsageErrors.h"
#include "tools/vemlo-render/RenderOptions.h"

namespace vemlo {
namespace {

using TArgs = std::vector<std::string>;

// Puts the extra arguments behind a slideshow command line that already parses on its own, so a
// case goes wrong only through what it adds. The .mp4 name counts too: it decides the codec, and
// with it the range that --crf is held to.
TArgs WithSlideshow(TArgs extra) {
  TArgs args = {"--slideshow", "pictures", "--out", "show.mp4"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(SlideshowOptions, DefaultsOfAVideo) {
  const TRenderCommandLine c = ParseRenderCommandLine(WithSlideshow({}));
  // An assertion, not an expectation: the next line dereferences Options, which is empty when
  // parsing failed, and Err then holds the reason.
  ASSERT_TRUE(c.Options) << c.Err;
  const TRenderOptions& o = *c.Options;
  EXPECT_EQ(o.Mode, TRenderOptions::TMode::Slideshow);
  EXPECT_EQ(o.Slideshow.Inputs, std::vector<std::filesystem::path>{"pictures"});
  EXPECT_EQ(o.Slideshow.Video.Width, 1920);
  EXPECT_EQ(o.Slideshow.Video.Height, 1080);
  EXPECT_EQ(o.Slideshow.Video.Fps, 30);
  // Outside the 0 to 51 that --crf takes for H.264, so -1 tells an option that was left out from a
  // chosen value.
  EXPECT_EQ(o.Slideshow.Video.Crf, -1);
  EXPECT_EQ(o.Slideshow.Seconds, 3);
  EXPECT_EQ(o.Slideshow.TransitionSeconds, 1);
  // An absent --styles leaves the list empty; the parser does not fill in the styles by number.
  EXPECT_TRUE(o.Slideshow.Styles.empty());
  EXPECT_EQ(o.Slideshow.Easing, TEasing::Linear);
  EXPECT_FALSE(o.Slideshow.Motion);
  EXPECT_TRUE(o.Slideshow.Audio.empty());
  EXPECT_EQ(o.Seed, 0u);
}

// The values differ from the defaults checked above, so an option that is accepted but never
// stored shows up as its default.
TEST(SlideshowOptions, ReadsEveryOption) {
  const TRenderCommandLine c = ParseRenderCommandLine({"--slideshow",
                                                       "a",
                                                       "b.jpg",
                                                       "c",
                                                       "--out",
                                                       "x.webm",
                                                       "--size",
                                                       "1280x720",
                                                       "--fps",
                                                       "25",
                                                       "--seconds",
                                                       "2.5",
                                                       "--transition-seconds",
                                                       "0.75",
                                                       "--styles",
                                                       "3-5,Fade",
                                                       "--seed",
                                                       "9",
                                                       "--easing",
                                                       "ease-in-out",
                                                       "--motion",
                                                       "--crf",
                                                       "40",
                                                       "--quality",
                                                       "fast",
                                                       "--audio",
                                                       "song.ogg"});
  ASSERT_TRUE(c.Options) << c.Err;
  const TRenderOptions& o = *c.Options;
  // --slideshow takes arguments up to the next option and keeps their order, folders and single
  // pictures alike.
  EXPECT_EQ(o.Slideshow.Inputs, (std::vector<std::filesystem::path>{"a", "b.jpg", "c"}));
  EXPECT_EQ(o.Out, "x.webm");
  EXPECT_EQ(o.Slideshow.Video.Width, 1280);
  EXPECT_EQ(o.Slideshow.Video.Height, 720);
  EXPECT_EQ(o.Slideshow.Video.Fps, 25);
  // Exact comparison is sound here: 2.5 and 0.75 are sums of powers of two and have no rounding in
  // binary.
  EXPECT_EQ(o.Slideshow.Seconds, 2.5);
  EXPECT_EQ(o.Slideshow.TransitionSeconds, 0.75);
  // A range includes both ends and a name becomes its number, in the order written: 3-5 gives 3,
  // 4, 5, then Fade gives 118.
  EXPECT_EQ(o.Slideshow.Styles, (std::vector<TShowStyle>{3, 4, 5, 118}));
  EXPECT_EQ(o.Seed, 9u);
  EXPECT_EQ(o.Slideshow.Easing, TEasing::EaseInOut);
  EXPECT_TRUE(o.Slideshow.Motion);
  EXPECT_EQ(o.Slideshow.Video.Crf, 40);
  EXPECT_EQ(o.Slideshow.Video.Quality, TVideoQuality::Fast);
  EXPECT_EQ(o.Slideshow.Audio, "song.ogg");
}

TEST(SlideshowOptions, SecondsAreReadAsCReadsADecimalNumber) {
  // Digits may be missing on one side of the point. 0.333 has no exact binary form, so equality
  // asks for the same rounding as the compiler's literal. 86400 is the largest value taken; the
  // error cases below refuse 86400.5.
  for (const auto& [text, seconds] : {std::pair{".5", 0.5}, std::pair{"5.", 5.0},
                                      std::pair{"0.333", 0.333}, std::pair{"86400", 86400.0}}) {
    const TRenderCommandLine c = ParseRenderCommandLine(WithSlideshow({"--seconds", text}));
    ASSERT_TRUE(c.Options) << text << c.Err;
    EXPECT_EQ(c.Options->Slideshow.Seconds, seconds) << text;
  }
  // Minus zero is not below zero, so it passes the lower limit that refuses -1, and it compares
  // equal to 0 whichever sign is stored. It also shows that a transition may last no time at all.
  const TRenderCommandLine c =
      ParseRenderCommandLine(WithSlideshow({"--transition-seconds", "-0"}));
  ASSERT_TRUE(c.Options) << c.Err;
  EXPECT_EQ(c.Options->Slideshow.TransitionSeconds, 0);
}

// Each case pairs a full argument list with the message expected for it. The program's name is
// handed to the helper separately, so the messages here leave it out.
TEST(SlideshowOptions, AWrongCommandLineIsOneLineAndStatus2) {
  // Shared beginnings of messages; each case appends the rejected argument in quotes. This one
  // covers both a malformed size and a side out of range: 320 has no second side, 1280X720 has a
  // capital X, and 8x8 is too small.
  const std::string size = "--size needs WIDTHxHEIGHT, each side from 16 to 8192, not ";
  // For sizes that are well formed and in range but odd on one side: 321x240 fails on its width,
  // 320x241 on its height.
  const std::string even =
      "--size needs WIDTHxHEIGHT, each side even (the video stores colour in 2x2 blocks), not ";
  // For text that is not read as a number at all, which includes a plus sign, an exponent and nan.
  // A readable number out of range, such as -1 or 3601, gets a message naming the limit instead.
  const std::string number = " needs a number of seconds, such as 2 or 0.5, not ";
  // A complete command line for a single picture, with no --slideshow, so that a video option
  // added to it is the only thing wrong.
  const TArgs frame = {"--from", "a", "--to", "b", "--style", "1", "--out", "f.png"};
  // Works on a copy, so one case's extra arguments do not reach the next.
  const auto frameWith = [&](TArgs extra) {
    TArgs args = frame;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  // Some limits depend on other options. 0.01 seconds is refused because at the default 30 fps it
  // comes to 0.3 of a frame, less than the one frame a picture needs. A --crf of 52 is refused
  // against the H.264 range because WithSlideshow writes an .mp4.
  test::ExpectUsageErrors(
      "vemlo-render", ParseRenderCommandLine,
      {
          {WithSlideshow({"--size", "321x240"}), even + "'321x240'"},
          {WithSlideshow({"--size", "320x241"}), even + "'320x241'"},
          {WithSlideshow({"--size", "320"}), size + "'320'"},
          {WithSlideshow({"--size", "320x-2"}), size + "'320x-2'"},
          {WithSlideshow({"--size", "8x8"}), size + "'8x8'"},
          {WithSlideshow({"--size", "9000x720"}), size + "'9000x720'"},
          {WithSlideshow({"--size", "1280X720"}), size + "'1280X720'"},
          {WithSlideshow({"--fps", "0"}), "--fps needs a whole number from 1 to 240, not '0'"},
          {WithSlideshow({"--fps", "241"}), "--fps needs a whole number from 1 to 240, not '241'"},
          {WithSlideshow({"--fps", "2x"}), "--fps needs a whole number from 1 to 240, not '2x'"},
          {WithSlideshow({"--seconds", "-1"}), "--seconds needs at least 0 seconds, not '-1'"},
          {WithSlideshow({"--seconds", "abc"}), "--seconds" + number + "'abc'"},
          {WithSlideshow({"--seconds", "+2"}), "--seconds" + number + "'+2'"},
          {WithSlideshow({"--seconds", "1e3"}), "--seconds" + number + "'1e3'"},
          {WithSlideshow({"--seconds", "86400.5"}),
           "--seconds takes at most 86400 seconds, not '86400.5'"},
          {WithSlideshow({"--seconds", "0.01"}),
           "--seconds: each picture needs at least one frame at 30 fps"},
          {WithSlideshow({"--transition-seconds", "nan"}),
           "--transition-seconds" + number + "'nan'"},
          {WithSlideshow({"--transition-seconds", "3601"}),
           "--transition-seconds takes at most 3600 seconds, not '3601'"},
          {WithSlideshow({"--styles", "1-200"}), "--styles: '1-200': styles are numbered 1 to 150"},
          {WithSlideshow({"--styles", "Fade,Nothing"}), "--styles: no style is named 'Nothing'"},
          {WithSlideshow({"--easing", "bounce"}),
           "--easing: linear, ease-in, ease-out or ease-in-out, not 'bounce'"},
          {WithSlideshow({"--quality", "great"}), "--quality: fast, balanced or best, not 'great'"},
          {WithSlideshow({"--crf", "52"}), "--crf: 0 to 51 for H.264, not 52"},
          {WithSlideshow({"--style", "3"}), "--slideshow makes a video: no --style"},
          {WithSlideshow({"--gallery", "g.png"}), "--slideshow makes a video: no --gallery"},
          {{"--slideshow", "pictures"}, "--slideshow needs --out VIDEO"},
          {{"--slideshow", "pictures", "--out", "show.avi"},
           "the output must be a .mp4, .mkv or .webm file, not 'show.avi'"},
          {frameWith({"--fps", "4"}), "--fps goes with --slideshow"},
          {frameWith({"--motion"}), "--motion goes with --slideshow"},
          {frameWith({"--audio", "a.m4a"}), "--audio goes with --slideshow"},
          {WithSlideshow({"--audio", ""}), "--audio needs a file"},
      });
}

TEST(SlideshowOptions, HelpListsTheVideoOptions) {
  // Help is asked for alone, without pictures or --out, and its text comes back in Out rather than
  // Err.
  const TRenderCommandLine c = ParseRenderCommandLine({"--help"});
  // The search is for a substring, but the listed names do not hide in one another:
  // --transition-seconds does not contain --seconds with both its dashes, and --style alone does
  // not satisfy --styles.
  for (const char* option : {"--slideshow", "--size", "--fps", "--seconds", "--transition-seconds",
                             "--styles", "--easing", "--motion", "--crf", "--quality", "--audio"})
    EXPECT_NE(c.Out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace vemlo

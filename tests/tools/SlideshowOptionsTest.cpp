// The slideshow video's command line.

#include <gtest/gtest.h>

#include "tools/vemlo-render/RenderOptions.h"

namespace vemlo {
namespace {

using TArgs = std::vector<std::string>;

// Starts from the smallest command line that is accepted, so a refusal in the tests below comes
// from the added arguments. They follow --out and its value, so a bare word among them would not
// be read as another picture.
TArgs WithSlideshow(TArgs extra) {
  TArgs args = {"--slideshow", "pictures", "--out", "show.mp4"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(SlideshowOptions, DefaultsOfAVideo) {
  const TRenderCommandLine c = ParseRenderCommandLine(WithSlideshow({}));
  // This must be fatal: the next line dereferences Options, which is empty after a refusal. The
  // parser's message is printed as the reason.
  ASSERT_TRUE(c.Options) << c.Err;
  // A reference into c, so c has to stay a named local for as long as o is used.
  const TRenderOptions& o = *c.Options;
  EXPECT_EQ(o.Mode, TRenderOptions::TMode::Slideshow);
  EXPECT_EQ(o.Slideshow.Inputs, std::vector<std::filesystem::path>{"pictures"});
  EXPECT_EQ(o.Slideshow.Video.Width, 1920);
  EXPECT_EQ(o.Slideshow.Video.Height, 1080);
  EXPECT_EQ(o.Slideshow.Video.Fps, 30);
  // Without --crf the field holds -1, which lies outside the 0 to 51 accepted for H.264 and so
  // can't be mistaken for a value the user gave.
  EXPECT_EQ(o.Slideshow.Video.Crf, -1);
  EXPECT_EQ(o.Slideshow.Seconds, 3);
  EXPECT_EQ(o.Slideshow.TransitionSeconds, 1);
  // The list stays empty when --styles is not given; the parser doesn't fill in style numbers
  // itself.
  EXPECT_TRUE(o.Slideshow.Styles.empty());
  EXPECT_EQ(o.Slideshow.Easing, TEasing::Linear);
  EXPECT_FALSE(o.Slideshow.Motion);
  EXPECT_TRUE(o.Slideshow.Audio.empty());
  // The seed sits in the general options and not under Slideshow, since single frames take it too.
  EXPECT_EQ(o.Seed, 0u);
}

TEST(SlideshowOptions, ReadsEveryOption) {
  // One --slideshow takes every word up to the next option, so a, b.jpg and c are three inputs,
  // kept in the order given. Each other option gets a value that differs from its default, so one
  // that is read but not stored would show.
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
  // The extra parentheses are needed: the preprocessor doesn't treat braces as grouping, so the
  // commas in the list would split it into further macro arguments.
  EXPECT_EQ(o.Slideshow.Inputs, (std::vector<std::filesystem::path>{"a", "b.jpg", "c"}));
  EXPECT_EQ(o.Out, "x.webm");
  EXPECT_EQ(o.Slideshow.Video.Width, 1280);
  EXPECT_EQ(o.Slideshow.Video.Height, 720);
  EXPECT_EQ(o.Slideshow.Video.Fps, 25);
  // 2.5 and 0.75 have exact binary forms, so plain equality is enough; a value such as 0.1 might
  // need a tolerance.
  EXPECT_EQ(o.Slideshow.Seconds, 2.5);
  EXPECT_EQ(o.Slideshow.TransitionSeconds, 0.75);
  // Ranges include both ends, and numbers and names can be mixed in one list: 3-5 gives 3, 4 and
  // 5, then Fade adds 118, in the order written.
  EXPECT_EQ(o.Slideshow.Styles, (std::vector<TShowStyle>{3, 4, 5, 118}));
  EXPECT_EQ(o.Seed, 9u);
  EXPECT_EQ(o.Slideshow.Easing, TEasing::EaseInOut);
  EXPECT_TRUE(o.Slideshow.Motion);
  EXPECT_EQ(o.Slideshow.Video.Crf, 40);
  EXPECT_EQ(o.Slideshow.Video.Quality, TVideoQuality::Fast);
  EXPECT_EQ(o.Slideshow.Audio, "song.ogg");
}

TEST(SlideshowOptions, AWrongCommandLineIsOneLineAndStatus2) {
  // Each fragment names the rule that should refuse the line. 8x8 and 9000x720 have even sides, so
  // only the 16 to 8192 range can stop them. 0.01 seconds is within 0 to 86400, but at the default
  // 30 fps it is 0.3 of a frame. Comparisons with NaN are false, so a check for too small or too
  // large alone would let nan through. The lines with --from and --to are valid requests for one
  // frame until a video option is added.
  const struct {
    TArgs args;
    const char* says;
  } cases[] = {
      {WithSlideshow({"--size", "321x240"}), "--size: each side must be even"},
      {WithSlideshow({"--size", "320x241"}), "--size: each side must be even"},
      {WithSlideshow({"--size", "320"}), "--size: give the size as WIDTHxHEIGHT"},
      {WithSlideshow({"--size", "320x-2"}), "--size: give the size as WIDTHxHEIGHT"},
      {WithSlideshow({"--size", "8x8"}), "--size: each side is 16 to 8192"},
      {WithSlideshow({"--size", "9000x720"}), "--size: each side is 16 to 8192"},
      {WithSlideshow({"--fps", "0"}), "--fps"},
      {WithSlideshow({"--fps", "241"}), "--fps"},
      {WithSlideshow({"--fps", "2x"}), "--fps"},
      {WithSlideshow({"--seconds", "-1"}), "--seconds: a number from 0 to 86400"},
      {WithSlideshow({"--seconds", "abc"}), "--seconds: a number from 0 to 86400"},
      {WithSlideshow({"--seconds", "0.01"}), "--seconds: each picture needs at least one frame"},
      {WithSlideshow({"--transition-seconds", "nan"}), "--transition-seconds: a number"},
      {WithSlideshow({"--styles", "1-200"}), "--styles:"},
      {WithSlideshow({"--styles", "Fade,Nothing"}), "--styles:"},
      {WithSlideshow({"--easing", "bounce"}), "--easing: linear, ease-in"},
      {WithSlideshow({"--quality", "great"}), "--quality: fast, balanced or best"},
      {WithSlideshow({"--crf", "52"}), "--crf: 0 to 51 for H.264"},
      {WithSlideshow({"--style", "3"}), "--slideshow makes a video: no --style"},
      {WithSlideshow({"--gallery", "g.png"}), "--slideshow makes a video: no --gallery"},
      {{"--slideshow", "pictures"}, "--slideshow needs --out VIDEO"},
      {{"--slideshow", "pictures", "--out", "show.avi"}, "must be a .mp4, .mkv or .webm"},
      {{"--from", "a", "--to", "b", "--style", "1", "--out", "f.png", "--fps", "4"},
       "--fps goes with --slideshow"},
      {{"--from", "a", "--to", "b", "--style", "1", "--out", "f.png", "--motion"},
       "--motion goes with --slideshow"},
      {{"--from", "a", "--to", "b", "--style", "1", "--out", "f.png", "--audio", "a.m4a"},
       "--audio goes with --slideshow"},
      {WithSlideshow({"--audio", ""}), "--audio needs a file"},
  };
  for (const auto& c : cases) {
    const TRenderCommandLine r = ParseRenderCommandLine(c.args);
    EXPECT_FALSE(r.Options) << c.says;
    // Status 2 marks a wrong command line, the same as for the other modes of the tool.
    EXPECT_EQ(r.ExitCode, 2) << c.says;
    // Only a part of the message is looked for, so the rest of its wording can change without
    // touching the table.
    EXPECT_NE(r.Err.find(c.says), std::string::npos) << r.Err;
    // Position 0 means the message opens with the program's name and nothing is printed ahead of
    // it.
    EXPECT_EQ(r.Err.find("vemlo-render: "), 0u) << r.Err;
  }
}

TEST(SlideshowOptions, HelpListsTheVideoOptions) {
  const TRenderCommandLine c = ParseRenderCommandLine({"--help"});
  // These names are looked for anywhere in the help text. --seconds needs its own entry to be
  // found, because --transition-seconds has only one dash before that word.
  for (const char* option : {"--slideshow", "--size", "--fps", "--seconds", "--transition-seconds",
                             "--styles", "--easing", "--motion", "--crf", "--quality", "--audio"})
    EXPECT_NE(c.Out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace vemlo

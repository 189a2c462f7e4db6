/*
 * Reads the command line into TRenderOptions and settles which mode it asks for. Each option is
 * bound to a field or a small parser, and the rules between options run in a callback given to the
 * reader. There the mode is worked out first, because the animation, size and memory checks depend
 * on it. Broken rules are raised as EUsageError with the text to show the user.
 */
#include "tools/vemlo-render/RenderOptions.h"

#include "cli/OptionReader.h"
#include "cli/SizeText.h"
#include "effects/EffectTable.h"
#include "tools/vemlo-render/AnimatedRun.h"
#include "tools/vemlo-render/SlideshowOptions.h"
#include "tools/vemlo-render/VideoMemory.h"

namespace vemlo {
namespace {

const char* const Program = "vemlo-render";

// The help's first lines: the program's ways of use.
const char* const Usage =
    "Usage: vemlo-render --list\n"
    "       vemlo-render --from OLD --to NEW --style N [--step S] [--progress P] [--seed K] "
    "--out FILE\n"
    "       vemlo-render --from OLD --to NEW --style N [--step S] [--reverse] [--seed K] "
    "--frames DIR\n"
    "       vemlo-render --from OLD --to NEW --style N [--step S] [--reverse] [--seed K] "
    "[--delay MS] [--hold MS] [--lossless | --dither D] --out FILE.webp|FILE.gif\n"
    "       vemlo-render --gallery FILE [--from OLD --to NEW] [--step S] [--progress P] "
    "[--seed K]\n"
    "       vemlo-render --gallery DIR --animated [--from OLD --to NEW] [--size WxH] [--step S] "
    "[--seed K] [--delay MS] [--hold MS] [--lossless]\n"
    "       vemlo-render --slideshow DIR|FILE... --out VIDEO [--size WxH] [--fps N] [--seconds S]\n"
    "                    [--transition-seconds T] [--styles LIST] [--seed K] [--easing E]\n"
    "                    [--motion] [--crf N] [--quality Q] [--audio FILE]\n\n"
    "Composes transition frames exactly as the view does, without a window, or a slideshow\n"
    "video of pictures (the timeline: see the manual page or the README).\n";

// A style by number, or by display name as the view's name setter takes it.
int ParseStyle(const std::string& text) {
  // Text made of digits alone is taken as a number and must lie within 0 to EffectCount. Anything
  // else, such as "-1" or "3x", is looked up as a name.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
    return int(ParseWholeNumber("--style", text, 0, EffectCount));
  // The test is whether a style was found, not its number, so a name that stands for style 0 is
  // accepted too.
  if (const auto style = StyleOfName(text)) return *style;
  throw EUsageError("--style: no style is named '" + text + "'");
}

// The words must match exactly, in lower case.
TDither ParseDither(const std::string& text) {
  if (text == "none") return TDither::None;
  if (text == "ordered") return TDither::Ordered;
  if (text == "floyd-steinberg") return TDither::FloydSteinberg;
  throw EUsageError("--dither needs none, ordered or floyd-steinberg, not '" + text + "'");
}

// The options that only an animation takes, and which animations take them.
void CheckAnimationOptions(const TRenderOptions& o, const TOptionReader& reader) {
  using TMode = TRenderOptions::TMode;
  const bool animation = o.Mode == TMode::Animation || o.Mode == TMode::AnimatedGallery;
  // An animated gallery is written as WebP, so gif is true for a single run alone; that is why
  // --dither is refused with --gallery --animated.
  const bool gif = o.Mode == TMode::Animation && AnimationKindOf(o.Out) == TAnimationKind::Gif;
  // Given is asked instead of comparing values, because a default can't be told from the same
  // value typed in: --delay 40 with a .png is refused although 40 is the default.
  for (const char* name : {"--delay", "--hold", "--lossless", "--dither"})
    if (reader.Given(name) && !animation)
      throw EUsageError(std::string(name) +
                        " goes with an animation: a .webp or .gif --out, or --gallery --animated");
  if (reader.Given("--lossless") && gif) throw EUsageError("--lossless goes with WebP, not GIF");
  if (reader.Given("--dither") && !gif) throw EUsageError("--dither goes with a .gif --out");
}

// The size of the two modes that take one, each by its own rule.
void ApplySize(TRenderOptions& o, const TOptionReader& reader) {
  using TMode = TRenderOptions::TMode;
  // Without --size the defaults already in the options stand.
  if (!reader.Given("--size")) return;
  if (o.Mode == TMode::Slideshow) {
    // The size was kept as text until now because its limits depend on the mode, which is known
    // once all arguments are in, whatever their order. Here both sides must be even and from 16 to
    // 8192; the gallery below takes 8 to 1024, odd or even.
    const TSizeText size =
        ParseSize("--size", o.SizeText,
                  {.Min = 16, .Max = 8192, .EvenBecause = "the video stores colour in 2x2 blocks"});
    o.Slideshow.Video.Width = size.Width;
    o.Slideshow.Video.Height = size.Height;
  } else if (o.Mode == TMode::AnimatedGallery) {
    const TSizeText size = ParseSize("--size", o.SizeText, {.Min = 8, .Max = 1024});
    o.GalleryWidth = size.Width;
    o.GalleryHeight = size.Height;
  } else {
    throw EUsageError("--size goes with --slideshow or --gallery --animated");
  }
}

// The rules that make one mode of the options, and the mode they make.
void CheckModeOptions(TRenderOptions& o, const TOptionReader& reader, const CLI::Option* list) {
  if (o.Mode == TRenderOptions::TMode::List) {
    // Counts what was given on the command line, leaving out --list itself, so "--list --seed 3"
    // is refused even though the seed would do no harm.
    for (const CLI::Option* option : reader.App().get_options())
      if (option != list && option->count() > 0)
        throw EUsageError("--list takes no other arguments");
    return;
  }
  if (o.Animated && o.Gallery.empty()) throw EUsageError("--animated goes with --gallery");
  // A true result means the arguments make a slideshow, and the rules for --from, --to and --style
  // below are then passed over.
  if (CheckSlideshowOptions(reader, o.Slideshow, o.Out)) {
    o.Mode = TRenderOptions::TMode::Slideshow;
    return;
  }
  if (!o.Gallery.empty()) {
    // The two differ in emptiness exactly when one is given without the other.
    if (o.From.empty() != o.To.empty())
      throw EUsageError("--gallery takes both --from and --to, or neither");
    // A style of -1 means none was given, so an explicit --style 0 is caught here as well.
    if (o.Style >= 0 || !o.Out.empty() || !o.Frames.empty() || o.Reverse)
      throw EUsageError("--gallery shows every style: no --style, --out, --frames or --reverse");
    o.Mode = TRenderOptions::TMode::Gallery;
    // Applies to a still gallery alone; with --animated the path is a folder, whose name may end
    // in .webp or .gif.
    if (!o.Animated && AnimationKindOf(o.Gallery))
      throw EUsageError(
          "--gallery FILE is a .png or .bmp picture; --gallery DIR --animated "
          "writes animations");
    if (o.Animated) {
      if (reader.Given("--progress"))
        throw EUsageError("--progress goes with a still --gallery, not --animated");
      o.Mode = TRenderOptions::TMode::AnimatedGallery;
    }
    return;
  }
  if (o.From.empty() || o.To.empty()) throw EUsageError("--from and --to are needed");
  if (o.Style < 0) throw EUsageError("--style is needed");
  // Equal emptiness means both or neither were given, and either case is refused.
  if (o.Out.empty() == o.Frames.empty()) throw EUsageError("give either --out or --frames");
  if (!o.Frames.empty()) {
    if (reader.Given("--progress")) throw EUsageError("--progress goes with --out, not --frames");
    o.Mode = TRenderOptions::TMode::Frames;
  } else if (AnimationKindOf(o.Out)) {
    // A run covers the whole range of progress, so a single value has no meaning for it.
    if (reader.Given("--progress"))
      throw EUsageError("--progress goes with a .png or .bmp --out, not an animation");
    o.Mode = TRenderOptions::TMode::Animation;
  } else if (o.Reverse) {
    // Reached with an --out that is no animation, where Mode keeps its default, Frame. The
    // extension is not judged here: a name such as "a.txt" passes and is refused by Render before
    // it reads the pictures.
    throw EUsageError("--reverse goes with --frames or an animation, not a .png or .bmp --out");
  }
}

// The order matters: CheckModeOptions sets the mode the next two checks branch on, and ApplySize
// must have stored the video's size before its memory is estimated. The last step also needs an
// --out that names a known video container.
void CheckRenderOptions(TRenderOptions& o, const TOptionReader& reader, const CLI::Option* list) {
  CheckModeOptions(o, reader, list);
  CheckAnimationOptions(o, reader);
  ApplySize(o, reader);
  if (o.Mode == TRenderOptions::TMode::Slideshow)
    CheckVideoMemory(o.Slideshow.Video, *VideoContainerOf(o.Out));
}

}  // namespace

std::string RenderUsageErrorText(const std::string& what) {
  return UsageErrorText(Program, what);
}

TRenderCommandLine ParseRenderCommandLine(const std::vector<std::string>& args) {
  TRenderOptions o;
  TOptionReader reader(Program, std::string(Program) + " " + VEMLO_VERSION, Usage, 18);
  // The pointer is kept so that the check for --list can tell this option from the others.
  const CLI::Option* list = reader.Flag(
      "--list", [&] { o.Mode = TRenderOptions::TMode::List; },
      "print every style's number and name");
  reader.Value("--from", o.From, "OLD", "the picture the transition starts from");
  reader.Value("--to", o.To, "NEW", "the picture it ends on");
  reader.Text(
      "--style", [&](const std::string& text) { o.Style = ParseStyle(text); }, "N",
      "the style, by number (0 to " + std::to_string(EffectCount) + ") or by name");
  reader.Number("--step", o.Step, 1, 100, "S", "progress added each frame, 1 to 100 (default 4)");
  reader.Number("--progress", o.Progress, 0, 100, "P",
                "how far the one frame is, 0 to 100 (default 50)");
  // The upper limit is the largest value the 32-bit Seed holds.
  reader.Number("--seed", o.Seed, 0, UINT32_MAX, "K",
                "the seed of the styles that draw at random (default 0)");
  reader.Flag("--reverse", o.Reverse, "run the progress backwards, from 100 to 0");
  reader.Value("--out", o.Out, "FILE",
               "write the one frame to FILE, a .png or .bmp; or the run, a .webp or .gif");
  reader.Value("--frames", o.Frames, "DIR", "write every frame of the run into DIR as PNG files");
  reader.Value("--gallery", o.Gallery, "FILE", "draw every style at one progress into FILE");
  reader.Flag("--animated", o.Animated,
              "with --gallery DIR: one animated WebP per style and index.html into DIR");
  reader.Text(
      "--size", [&](const std::string& text) { o.SizeText = text; }, "WxH",
      "a slideshow video's size (default 1920x1080), or the animated gallery's (160x120)");
  reader.Number("--delay", o.Delay, 1, 60000, "MS",
                "each frame's time in an animation, in ms (default 40)");
  reader.Number("--hold", o.Hold, 1, 60000, "MS",
                "the last frame's time before the loop starts again (default 1000)");
  reader.Flag("--lossless", o.Lossless, "a lossless WebP animation (default lossy, quality 80)");
  reader.Text(
      "--dither", [&](const std::string& text) { o.Dither = ParseDither(text); }, "D",
      "how GIF frames spread colours: none, ordered or floyd-steinberg (default none)");
  // These fill o.Slideshow, while --out, --seed and --size are shared with the other modes and
  // stay in o.
  AddSlideshowOptions(reader, o.Slideshow);
  // The callback works on the same o the options are bound to, as it has to fill in the mode and
  // the sizes.
  return reader.Read(args, o, [&] { CheckRenderOptions(o, reader, list); });
}

}  // namespace vemlo

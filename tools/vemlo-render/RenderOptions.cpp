#include "tools/vemlo-render/RenderOptions.h"

#include "cli/OptionReader.h"
#include "effects/EffectTable.h"
#include "tools/vemlo-render/SlideshowOptions.h"

namespace vemlo {
namespace {

const char* const Program = "vemlo-render";

// The help's first lines: the program's four ways of use.
const char* const Usage =
    "Usage: vemlo-render --list\n"
    "       vemlo-render --from OLD --to NEW --style N [--step S] [--progress P] [--seed K] "
    "--out FILE\n"
    "       vemlo-render --from OLD --to NEW --style N [--step S] [--reverse] [--seed K] "
    "--frames DIR\n"
    "       vemlo-render --gallery FILE [--from OLD --to NEW] [--step S] [--progress P] "
    "[--seed K]\n"
    "       vemlo-render --slideshow DIR|FILE... --out VIDEO [--size WxH] [--fps N] [--seconds S]\n"
    "                    [--transition-seconds T] [--styles LIST] [--seed K] [--easing E]\n"
    "                    [--motion] [--crf N] [--quality Q]\n\n"
    "Composes transition frames exactly as the view does, without a window, or a slideshow\n"
    "video of pictures (the timeline: see the manual page or the README).\n";

// A style by number, or by display name as the view's name setter takes it.
int ParseStyle(const std::string& text) {
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
    return int(ParseWholeNumber("--style", text, 0, EffectCount));
  if (const auto style = StyleOfName(text)) return *style;
  throw EUsageError("--style: no style is named '" + text + "'");
}

// The rules that make one mode of the options, and the mode they make.
void CheckRenderOptions(TRenderOptions& o, const TOptionReader& reader, const CLI::Option* list) {
  if (o.Mode == TRenderOptions::TMode::List) {
    for (const CLI::Option* option : reader.App().get_options())
      if (option != list && option->count() > 0)
        throw EUsageError("--list takes no other arguments");
    return;
  }
  if (CheckSlideshowOptions(reader, o.Slideshow, o.Out)) {
    o.Mode = TRenderOptions::TMode::Slideshow;
    return;
  }
  if (!o.Gallery.empty()) {
    if (o.From.empty() != o.To.empty())
      throw EUsageError("--gallery takes both --from and --to, or neither");
    if (o.Style >= 0 || !o.Out.empty() || !o.Frames.empty() || o.Reverse)
      throw EUsageError("--gallery shows every style: no --style, --out, --frames or --reverse");
    o.Mode = TRenderOptions::TMode::Gallery;
    return;
  }
  if (o.From.empty() || o.To.empty()) throw EUsageError("--from and --to are needed");
  if (o.Style < 0) throw EUsageError("--style is needed");
  if (o.Out.empty() == o.Frames.empty()) throw EUsageError("give either --out or --frames");
  if (!o.Frames.empty()) {
    if (reader.Given("--progress")) throw EUsageError("--progress goes with --out, not --frames");
    o.Mode = TRenderOptions::TMode::Frames;
  } else if (o.Reverse) {
    throw EUsageError("--reverse goes with --frames, not --out");
  }
}

}  // namespace

std::string RenderUsageErrorText(const std::string& what) {
  return UsageErrorText(Program, what);
}

TRenderCommandLine ParseRenderCommandLine(const std::vector<std::string>& args) {
  TRenderOptions o;
  TOptionReader reader(Program, std::string(Program) + " " + VEMLO_VERSION, Usage, 18);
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
  reader.Number("--seed", o.Seed, 0, UINT32_MAX, "K",
                "the seed of the styles that draw at random (default 0)");
  reader.Flag("--reverse", o.Reverse, "run the progress backwards, from 100 to 0");
  reader.Value("--out", o.Out, "FILE", "write the one frame to FILE, a .png or .bmp");
  reader.Value("--frames", o.Frames, "DIR", "write every frame of the run into DIR as PNG files");
  reader.Value("--gallery", o.Gallery, "FILE", "draw every style at one progress into FILE");
  AddSlideshowOptions(reader, o.Slideshow);
  return reader.Read(args, o, [&] { CheckRenderOptions(o, reader, list); });
}

}  // namespace vemlo

#include "tools/vemlo-render/RenderOptions.h"

#include <charconv>

#include "effects/EffectTable.h"

namespace vemlo {

const char* const RenderUsage =
    "usage: vemlo-render --list\n"
    "       vemlo-render --from OLD --to NEW --style N [--step S] [--progress P] [--seed K] "
    "--out FILE\n"
    "       vemlo-render --from OLD --to NEW --style N [--step S] [--reverse] [--seed K] "
    "--frames DIR\n"
    "       vemlo-render --gallery FILE [--from OLD --to NEW] [--step S] [--progress P] [--seed "
    "K]\n";

namespace {

long long ParseNumber(const std::string& option, const std::string& text, long long lo,
                      long long hi) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
    throw EUsageError(option + " needs a whole number from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + ", not '" + text + "'");
  return value;
}

// A style by number, or by display name as the view's name setter takes it.
int ParseStyle(const std::string& text) {
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
    return int(ParseNumber("--style", text, 0, EffectCount));
  if (const auto style = StyleOfName(text)) return *style;
  throw EUsageError("--style: no style is named '" + text + "'");
}

}  // namespace

TRenderOptions ParseRenderOptions(const std::vector<std::string>& args) {
  TRenderOptions o;
  bool haveProgress = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw EUsageError(a + " needs a value");
      return args[++i];
    };
    if (a == "--list") {
      o.Mode = TRenderOptions::TMode::List;
    } else if (a == "--from") {
      o.From = value();
    } else if (a == "--to") {
      o.To = value();
    } else if (a == "--style") {
      o.Style = ParseStyle(value());
    } else if (a == "--step") {
      o.Step = int(ParseNumber(a, value(), 1, 100));
    } else if (a == "--progress") {
      o.Progress = int(ParseNumber(a, value(), 0, 100));
      haveProgress = true;
    } else if (a == "--seed") {
      o.Seed = uint32_t(ParseNumber(a, value(), 0, UINT32_MAX));
    } else if (a == "--reverse") {
      o.Reverse = true;
    } else if (a == "--out") {
      o.Out = value();
    } else if (a == "--frames") {
      o.Frames = value();
    } else if (a == "--gallery") {
      o.Gallery = value();
    } else {
      throw EUsageError("unknown argument '" + a + "'");
    }
  }
  if (o.Mode == TRenderOptions::TMode::List) {
    if (args.size() != 1) throw EUsageError("--list takes no other arguments");
    return o;
  }
  if (!o.Gallery.empty()) {
    if (o.From.empty() != o.To.empty())
      throw EUsageError("--gallery takes both --from and --to, or neither");
    if (o.Style >= 0 || !o.Out.empty() || !o.Frames.empty() || o.Reverse)
      throw EUsageError("--gallery shows every style: no --style, --out, --frames or --reverse");
    o.Mode = TRenderOptions::TMode::Gallery;
    return o;
  }
  if (o.From.empty() || o.To.empty()) throw EUsageError("--from and --to are needed");
  if (o.Style < 0) throw EUsageError("--style is needed");
  if (o.Out.empty() == o.Frames.empty()) throw EUsageError("give either --out or --frames");
  if (!o.Frames.empty()) {
    if (haveProgress) throw EUsageError("--progress goes with --out, not --frames");
    o.Mode = TRenderOptions::TMode::Frames;
  } else if (o.Reverse) {
    throw EUsageError("--reverse goes with --frames, not --out");
  }
  return o;
}

}  // namespace vemlo

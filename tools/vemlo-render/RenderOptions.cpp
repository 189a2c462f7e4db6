#include "tools/vemlo-render/RenderOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>

#include "effects/EffectTable.h"

namespace vemlo {
namespace {

const char* const Program = "vemlo-render";

// The help's first lines: the program's four ways of use.
class TRenderUsage : public CLI::Formatter {
 public:
  TRenderUsage() { column_width(18); }
  std::string make_usage(const CLI::App*, std::string) const override {
    return "Usage: vemlo-render --list\n"
           "       vemlo-render --from OLD --to NEW --style N [--step S] [--progress P] [--seed K] "
           "--out FILE\n"
           "       vemlo-render --from OLD --to NEW --style N [--step S] [--reverse] [--seed K] "
           "--frames DIR\n"
           "       vemlo-render --gallery FILE [--from OLD --to NEW] [--step S] [--progress P] "
           "[--seed K]\n\n"
           "Composes transition frames exactly as the view does, without a window.\n";
  }
};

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

// CLI11's account of a command line it cannot read, as one plain line.
std::string ParseErrorText(const CLI::ParseError& e, const CLI::App& app) {
  const std::string what = e.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    // Everything after "--" is an argument, whatever it looks like.
    bool afterDashes = false;
    for (const std::string& extra : app.remaining()) {
      if (!afterDashes && extra == "--") {
        afterDashes = true;
        continue;
      }
      if (!afterDashes && extra.size() > 1 && extra[0] == '-')
        return "unrecognized option '" + extra + "'";
      return "unexpected argument '" + extra + "'";
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // "--step: 1 required TEXT missing", "list was given a disallowed flag override"
    if (const auto colon = what.find(": 1 required"); colon != std::string::npos)
      return what.substr(0, colon) + " needs a value";
    if (const auto given = what.find(" was given a disallowed flag override");
        given != std::string::npos)
      return "--" + what.substr(0, given) + " takes no value";
  }
  return what;
}

// The rules that make one mode of the options, and the mode they make.
void CheckRenderOptions(TRenderOptions& o, const CLI::App& app, const CLI::Option* list) {
  if (o.Mode == TRenderOptions::TMode::List) {
    for (const CLI::Option* option : app.get_options())
      if (option != list && option->count() > 0)
        throw EUsageError("--list takes no other arguments");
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
    if (app.count("--progress") > 0) throw EUsageError("--progress goes with --out, not --frames");
    o.Mode = TRenderOptions::TMode::Frames;
  } else if (o.Reverse) {
    throw EUsageError("--reverse goes with --frames, not --out");
  }
}

TRenderCommandLine Exit(int code, std::string out, std::string err) {
  return {std::nullopt, code, std::move(out), std::move(err)};
}

}  // namespace

std::string RenderUsageErrorText(const std::string& what) {
  return std::string(Program) + ": " + what + "\nTry '" + Program +
         " --help' for more information.\n";
}

TRenderCommandLine ParseRenderCommandLine(const std::vector<std::string>& args) {
  TRenderOptions o;
  CLI::App app("", Program);
  app.formatter(std::make_shared<TRenderUsage>());
  // As GNU programs do: an option given twice takes its last value, and a
  // flag takes no value.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.option_defaults()->disable_flag_override();

  // Each option: its name, where its value goes, one line for the help.
  const auto number = [&](const char* name, int& target, int lo, int hi, const char* valueName,
                          const std::string& help) {
    app.add_option_function<std::string>(
           name,
           [=, &target](const std::string& text) { target = int(ParseNumber(name, text, lo, hi)); },
           help)
        ->option_text(valueName);
  };
  const CLI::Option* list = app.add_flag_callback(
      "--list", [&] { o.Mode = TRenderOptions::TMode::List; },
      "print every style's number and name");
  app.add_option("--from", o.From, "the picture the transition starts from")->option_text("OLD");
  app.add_option("--to", o.To, "the picture it ends on")->option_text("NEW");
  app.add_option_function<std::string>(
         "--style", [&](const std::string& text) { o.Style = ParseStyle(text); },
         "the style, by number (0 to " + std::to_string(EffectCount) + ") or by name")
      ->option_text("N");
  number("--step", o.Step, 1, 100, "S", "progress added each frame, 1 to 100 (default 4)");
  number("--progress", o.Progress, 0, 100, "P", "how far the one frame is, 0 to 100 (default 50)");
  app.add_option_function<std::string>(
         "--seed",
         [&](const std::string& text) {
           o.Seed = uint32_t(ParseNumber("--seed", text, 0, UINT32_MAX));
         },
         "the seed of the styles that draw at random (default 0)")
      ->option_text("K");
  app.add_flag("--reverse", o.Reverse, "run the progress backwards, from 100 to 0");
  app.add_option("--out", o.Out, "write the one frame to FILE, a .png or .bmp")
      ->option_text("FILE");
  app.add_option("--frames", o.Frames, "write every frame of the run into DIR as PNG files")
      ->option_text("DIR");
  app.add_option("--gallery", o.Gallery, "draw every style at one progress into FILE")
      ->option_text("FILE");
  app.set_help_flag("--help", "print this help and exit");
  app.set_version_flag("--version", std::string(Program) + " " + VEMLO_VERSION,
                       "print the version and exit");

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 reads them
    app.parse(reversed);
    CheckRenderOptions(o, app, list);
    return {o, 0, "", ""};
  } catch (const CLI::CallForHelp&) {
    std::string help = app.help();
    help.erase(help.find_last_not_of('\n') + 1);
    return Exit(0, help + "\n", "");
  } catch (const CLI::CallForVersion& e) {
    return Exit(0, std::string(e.what()) + "\n", "");
  } catch (const CLI::ParseError& e) {
    return Exit(2, "", RenderUsageErrorText(ParseErrorText(e, app)));
  } catch (const EUsageError& e) {
    return Exit(2, "", RenderUsageErrorText(e.what()));
  }
}

}  // namespace vemlo

#include "app/SlideshowOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <stdexcept>

namespace vemlo {
namespace {

const char* const Program = "vemlo-slideshow";

// An option value that makes no sense; the text says what is wrong.
class EOptionValue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The help's first lines.
class TSlideshowUsage : public CLI::Formatter {
 public:
  TSlideshowUsage() { column_width(22); }
  std::string make_usage(const CLI::App*, std::string) const override {
    return "Usage: vemlo-slideshow [--folder DIR] [--fit] [--interval SECONDS] [--help] "
           "[--version]\n\n"
           "Shows pictures full-screen, one after another, each brought in by a transition.\n"
           "Any key, a mouse button or a large mouse movement ends it.\n";
  }
};

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Seconds with up to three decimals ("2", "0.5", "2.25"), in milliseconds.
uint32_t ParseInterval(const std::string& text) {
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  if (!AllDigits(whole) || (point != std::string::npos && !AllDigits(decimals)))
    throw EOptionValue("--interval needs a number of seconds, such as 2 or 0.5, not '" + text +
                       "'");
  if (decimals.size() > 3)
    throw EOptionValue("--interval takes at most three decimals, not '" + text + "'");
  uint64_t ms = 0;
  // Saturates far above the longest interval, so that no digit string wraps.
  for (const char c : whole)
    ms = std::min<uint64_t>(ms * 10 + uint64_t(c - '0'), uint64_t{1} << 40);
  ms *= 1000;
  uint64_t unit = 100;
  for (const char c : decimals) {
    ms += uint64_t(c - '0') * unit;
    unit /= 10;
  }
  if (ms == 0) throw EOptionValue("--interval needs more than 0 seconds, not '" + text + "'");
  if (ms > LongestIntervalMs) {
    const std::string thousandths = std::to_string(LongestIntervalMs % 1000 + 1000).substr(1);
    throw EOptionValue("--interval takes at most " + std::to_string(LongestIntervalMs / 1000) +
                       "." + thousandths + " seconds, not '" + text + "'");
  }
  return uint32_t(ms);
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
    // "--folder: 1 required TEXT missing", "fit was given a disallowed flag override"
    if (const auto colon = what.find(": 1 required"); colon != std::string::npos)
      return what.substr(0, colon) + " needs a value";
    if (const auto given = what.find(" was given a disallowed flag override");
        given != std::string::npos)
      return "--" + what.substr(0, given) + " takes no value";
  }
  return what;
}

std::string UsageErrorText(const std::string& what) {
  return std::string(Program) + ": " + what + "\nTry '" + Program +
         " --help' for more information.\n";
}

TSlideshowCommandLine Exit(int code, std::string out, std::string err) {
  return {std::nullopt, code, std::move(out), std::move(err)};
}

}  // namespace

TSlideshowCommandLine ParseSlideshowCommandLine(const std::vector<std::string>& args) {
  TSlideshowOptions o;
  CLI::App app("", Program);
  app.formatter(std::make_shared<TSlideshowUsage>());
  // As GNU programs do: an option given twice takes its last value, and a
  // flag takes no value.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.option_defaults()->disable_flag_override();
  app.footer(
      "With no options the slideshow shows the pictures of the folder vemlo beside the\n"
      "program, with the pause between pictures kept in its settings.");

  // Each option: its name, where its value goes, one line for the help.
  app.add_option_function<std::string>(
         "--folder",
         [&](const std::string& text) {
           if (text.empty()) throw EOptionValue("--folder needs a folder name, not an empty one");
           o.Folder = text;
         },
         "show the pictures in DIR, not the program's own")
      ->option_text("DIR");
  app.add_flag("--fit", o.Fit, "show each picture as large as fits the screen");
  app.add_option_function<std::string>(
         "--interval", [&](const std::string& text) { o.IntervalMs = ParseInterval(text); },
         "pause SECONDS (such as 2 or 0.5) between pictures")
      ->option_text("SECONDS");
  app.set_help_flag("--help", "print this help and exit");
  app.set_version_flag("--version", std::string(Program) + " " + VEMLO_VERSION,
                       "print the version and exit");

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 reads them
    app.parse(reversed);
    return {o, 0, "", ""};
  } catch (const CLI::CallForHelp&) {
    std::string help = app.help();
    help.erase(help.find_last_not_of('\n') + 1);
    return Exit(0, help + "\n", "");
  } catch (const CLI::CallForVersion& e) {
    return Exit(0, std::string(e.what()) + "\n", "");
  } catch (const CLI::ParseError& e) {
    return Exit(2, "", UsageErrorText(ParseErrorText(e, app)));
  } catch (const EOptionValue& e) {
    return Exit(2, "", UsageErrorText(e.what()));
  }
}

}  // namespace vemlo

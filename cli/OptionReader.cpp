/*
 * Reads a command line through CLI11 and turns the outcome into a value: nothing when the run may
 * go on, or else an exit code with the texts to print. The constructor sets the defaults, the
 * program then registers its options, and Parse comes last, as it adds --help and --version before
 * running the parser. CLI11's errors and EUsageError, which ParseWholeNumber throws, both end as
 * UsageExitCode with the same two-line text.
 */
#include "cli/OptionReader.h"

#include <charconv>

namespace vemlo {
namespace {

// The help's first lines, as the program words them, instead of CLI11's.
class TFixedUsage : public CLI::Formatter {
 public:
  TFixedUsage(std::string usage, std::size_t column) : FUsage(std::move(usage)) {
    column_width(column);
  }
  std::string make_usage(const CLI::App*, std::string) const override { return FUsage; }

 private:
  std::string FUsage;
};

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
      // A lone "-" is too short for an option and is told as an argument.
      if (!afterDashes && extra.size() > 1 && extra[0] == '-')
        return "unrecognized option '" + extra + "'";
      return "unexpected argument '" + extra + "'";
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // "--step: 1 required TEXT missing", "fit was given a disallowed flag override"
    if (const auto colon = what.find(": 1 required"); colon != std::string::npos)
      return what.substr(0, colon) + " needs a value";
    // This message names the flag without its dashes, so they are put back: "--fit takes no
    // value".
    if (const auto given = what.find(" was given a disallowed flag override");
        given != std::string::npos)
      return "--" + what.substr(0, given) + " takes no value";
  }
  return what;
}

}  // namespace

long long ParseWholeNumber(const std::string& option, const std::string& text, long long lo,
                           long long hi) {
  long long value = 0;
  // from_chars stops at the first character it cannot use, so "12x" leaves end at the x; empty
  // text or a number too big for long long sets ec. Both lo and hi are allowed values.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
    throw EUsageError(option + " needs a whole number from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + ", not '" + text + "'");
  return value;
}

TOptionReader::TOptionReader(std::string program, std::string version, std::string usage,
                             std::size_t helpColumn)
    : FProgram(std::move(program)), FVersion(std::move(version)), FApp("", FProgram) {
  FApp.formatter(std::make_shared<TFixedUsage>(std::move(usage), helpColumn));
  // Options copy these defaults when they are added, so they must be set before the first Flag or
  // Text. With them "--step 1 --step 2" gives 2 instead of an error, and "--fit=false" is refused.
  FApp.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  FApp.option_defaults()->disable_flag_override();
}

void TOptionReader::Footer(std::string text) {
  FApp.footer(std::move(text));
}

CLI::Option* TOptionReader::Flag(const std::string& name, bool& target, const std::string& help) {
  return FApp.add_flag(name, target, help);
}

CLI::Option* TOptionReader::Flag(const std::string& name, std::function<void()> given,
                                 const std::string& help) {
  return FApp.add_flag_callback(name, std::move(given), help);
}

CLI::Option* TOptionReader::Text(const std::string& name,
                                 std::function<void(const std::string&)> read,
                                 const std::string& valueName, const std::string& help) {
  return FApp.add_option_function<std::string>(name, std::move(read), help)->option_text(valueName);
}

std::optional<TCommandLineExit> TOptionReader::Parse(const std::vector<std::string>& args,
                                                     const std::function<void()>& check) {
  // Last, so that the help lists them after the program's own options.
  FApp.set_help_flag("--help", "print this help and exit");
  FApp.set_version_flag("--version", FVersion, "print the version and exit");
  // CallForHelp and CallForVersion are ParseErrors too, so their handlers must come first, or
  // --help would exit with UsageExitCode.
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 reads them
    FApp.parse(reversed);
    // Runs only after a successful parse, so it can judge the options together; an EUsageError
    // from it is caught below.
    if (check) check();
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    std::string help = FApp.help();
    // Leaves exactly one newline at the end, however many CLI11 wrote.
    help.erase(help.find_last_not_of('\n') + 1);
    return TCommandLineExit{0, help + "\n", ""};
  } catch (const CLI::CallForVersion& e) {
    return TCommandLineExit{0, std::string(e.what()) + "\n", ""};
  } catch (const CLI::ParseError& e) {
    return TCommandLineExit{UsageExitCode, "", UsageErrorText(FProgram, ParseErrorText(e, FApp))};
  } catch (const EUsageError& e) {
    return TCommandLineExit{UsageExitCode, "", UsageErrorText(FProgram, e.what())};
  }
}

}  // namespace vemlo

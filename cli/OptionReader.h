#pragma once

// Reads a command line with CLI11 as every vemlo program does: the GNU habits
// (an option given twice takes its last value, a flag takes no value, "--"
// ends the options), --help and --version on standard output, and anything
// wrong as one plain line on standard error.

#include <CLI/CLI.hpp>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"

namespace vemlo {

// The text of a whole-number option as a number from lo to hi; anything else
// raises EUsageError.
long long ParseWholeNumber(const std::string& option, const std::string& text, long long lo,
                           long long hi);

class TOptionReader {
 public:
  // usage: the help's first lines; helpColumn: the width of its column of
  // options; version: what --version prints.
  TOptionReader(std::string program, std::string version, std::string usage,
                std::size_t helpColumn);
  TOptionReader(const TOptionReader&) = delete;
  TOptionReader& operator=(const TOptionReader&) = delete;

  // The help's last lines.
  void Footer(std::string text);

  // Each option: its name, where its value goes, the value's name in the
  // help, one line for the help. The readers given to Flag and Text may
  // raise EUsageError.
  CLI::Option* Flag(const std::string& name, bool& target, const std::string& help);
  CLI::Option* Flag(const std::string& name, std::function<void()> given, const std::string& help);
  CLI::Option* Text(const std::string& name, std::function<void(const std::string&)> read,
                    const std::string& valueName, const std::string& help);
  template <class T>
  CLI::Option* Value(const std::string& name, T& target, const std::string& valueName,
                     const std::string& help) {
    return FApp.add_option(name, target, help)->option_text(valueName);
  }
  template <std::integral T>
  CLI::Option* Number(const std::string& name, T& target, long long lo, long long hi,
                      const std::string& valueName, const std::string& help) {
    return Text(
        name,
        [name, &target, lo, hi](const std::string& text) {
          target = T(ParseWholeNumber(name, text, lo, hi));
        },
        valueName, help);
  }

  // A value read by parse, which raises std::invalid_argument (or a class
  // of it) for text that makes no sense: a usage error "NAME: what".
  template <class T, class TParse>
  CLI::Option* Parsed(const std::string& name, T& target, TParse parse,
                      const std::string& valueName, const std::string& help) {
    return Text(
        name,
        [name, &target, parse](const std::string& text) {
          try {
            target = parse(text);
          } catch (const std::invalid_argument& e) {
            throw EUsageError(name + ": " + e.what());
          }
        },
        valueName, help);
  }

  // Whether the command line gave the option; for the rules.
  bool Given(const std::string& name) const { return FApp.count(name) > 0; }
  const CLI::App& App() const { return FApp; }

  // Reads args, the arguments after the program's name, into the options'
  // targets; then check, which may raise EUsageError, applies the rules
  // between them. A good command line gives a copy of options, the
  // structure the targets are members of.
  template <class TOptions>
  TCommandLine<TOptions> Read(const std::vector<std::string>& args, const TOptions& options,
                              const std::function<void()>& check = {}) {
    TCommandLine<TOptions> result;
    if (auto exit = Parse(args, check))
      static_cast<TCommandLineExit&>(result) = std::move(*exit);
    else
      result.Options = options;
    return result;
  }

 private:
  std::optional<TCommandLineExit> Parse(const std::vector<std::string>& args,
                                        const std::function<void()>& check);

  std::string FProgram, FVersion;
  CLI::App FApp;
};

}  // namespace vemlo

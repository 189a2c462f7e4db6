#pragma once

// What a program's command line comes to, and how a wrong one is told: the
// parts every vemlo program reads its command line with.

#include <optional>
#include <stdexcept>
#include <string>

namespace vemlo {

// A command line that makes no sense; the text says what is wrong, in one
// line without the program's name.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The exit code of a command line that makes no sense.
inline constexpr int UsageExitCode = 2;

// An exit the command line asks for instead of a run: print Out to standard
// output and Err to standard error, then exit with ExitCode (--help and
// --version: 0; a command line that makes no sense: UsageExitCode).
struct TCommandLineExit {
  int ExitCode = 0;
  std::string Out, Err;
};

// What the command line asks for: options to run with, or else the exit.
template <class TOptions>
struct TCommandLine : TCommandLineExit {
  std::optional<TOptions> Options;
};

// The two lines a usage error prints on standard error: what is wrong, and
// where to read more.
std::string UsageErrorText(const std::string& program, const std::string& what);

}  // namespace vemlo

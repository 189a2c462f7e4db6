#pragma once

// The check every program's command-line tests make of a command line that
// makes no sense: no options, status 2, nothing on standard output, and on
// standard error the one line that says what is wrong and where to read more.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemlo::test {

// The arguments, each quoted, for a failure's message.
inline std::string Joined(const std::vector<std::string>& args) {
  std::string line;
  for (const auto& a : args) line += "'" + a + "' ";
  return line;
}

struct TUsageErrorCase {
  std::vector<std::string> Args;
  // What is wrong, as the first line says it after "PROGRAM: ".
  std::string What;
};

// parse: the program's reader of a command line (the arguments after its
// name), giving a TCommandLine.
template <class TParse>
void ExpectUsageErrors(const std::string& program, TParse parse,
                       const std::vector<TUsageErrorCase>& cases) {
  for (const auto& [args, what] : cases) {
    const auto line = parse(args);
    EXPECT_FALSE(line.Options) << Joined(args);
    EXPECT_EQ(line.ExitCode, 2) << Joined(args);
    EXPECT_EQ(line.Out, "") << Joined(args);
    EXPECT_EQ(line.Err,
              program + ": " + what + "\nTry '" + program + " --help' for more information.\n")
        << Joined(args);
  }
}

}  // namespace vemlo::test

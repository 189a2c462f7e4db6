/*
 * Runs a shell command with its output sent to a file, and reads that file back only to explain a
 * failure in the gtest result.
 */
#include "ExternalTool.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vemlo::test {

std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped one
  // and reopens it: a'b becomes 'a'\''b'.
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

testing::AssertionResult RunTool(const std::string& command, const std::filesystem::path& dir) {
  const std::filesystem::path output = dir / "tool-output.txt";
  const int status = std::system((command + " >" + Quoted(output) + " 2>&1").c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return testing::AssertionSuccess();
  std::ifstream in(output);
  std::stringstream printed;
  printed << in.rdbuf();
  return testing::AssertionFailure() << "`" << command << "` failed (status " << status << "):\n"
                                     << printed.str();
}

}  // namespace vemlo::test

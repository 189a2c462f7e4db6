#pragma once

// Runs a shell command for a test and keeps what it printed.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vemlo::test {

struct TCommandResult {
  int exitCode;  // -1 when the command did not exit by itself
  std::string out, err;
};

// Runs command through the shell, its standard output and error going to
// files in folder, which it then reads back.
inline TCommandResult RunCommand(const std::string& command, const std::filesystem::path& folder) {
  const std::filesystem::path out = folder / "out.txt", err = folder / "err.txt";
  const int status = std::system((command + " >" + out.string() + " 2>" + err.string()).c_str());
  const auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

}  // namespace vemlo::test

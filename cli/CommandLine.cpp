/*
 * Builds the newline-terminated text that TOptionReader::Parse returns in Err for a usage error.
 */
#include "cli/CommandLine.h"

namespace vemlo {

std::string UsageErrorText(const std::string& program, const std::string& what) {
  return program + ": " + what + "\nTry '" + program + " --help' for more information.\n";
}

}  // namespace vemlo

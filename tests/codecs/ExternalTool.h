#pragma once

// Runs the command-line tools some codec tests compare against (ImageMagick,
// libheif's examples), the way a person would at a shell.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vemlo::test {

// path in single quotes for the shell.
std::string Quoted(const std::filesystem::path& path);

// Runs command through the shell with both output streams in a file in dir.
// Fails, naming the command and what it printed, when it exits with a status
// other than 0.
testing::AssertionResult RunTool(const std::string& command, const std::filesystem::path& dir);

}  // namespace vemlo::test

#pragma once

// Settings files for tests: the file a first run writes, and a fixture with
// a private folder to keep one in.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vemlo::test {

inline const std::string FirstRunSettingsFile =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\software\\vemlo]\n"
    "\"reg_Showpause\"=\"8\"\n"
    "\"reg_photodir\"=\"c:\\\\\"\n"
    "\"reg_phototarget\"=\"1\"\n";

// A folder of its own for each test, removed after it; file is
// folder/settings.reg, not made.
class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vemlo-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = folder / "settings.reg";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Store(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::filesystem::path folder, file;
};

}  // namespace vemlo::test

#pragma once

// A fuzz input as a command line: the arguments after the program's name,
// separated by zero bytes (an argument cannot hold one); none when empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vemlo::fuzz {

inline std::vector<std::string> ArgsOf(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += char(data[i]);
  }
  return args;
}

inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace vemlo::fuzz

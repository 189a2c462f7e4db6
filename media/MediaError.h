#pragma once

#include <stdexcept>

namespace vemlo {

// A video that cannot be made: a container or encoder the system lacks, a
// file that cannot be written, an encoder that fails. The text is one line.
class EMediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vemlo

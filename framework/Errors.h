#pragma once

// Errors of the framework that more than one of its parts raises.

#include <stdexcept>

namespace vemlo {

// A value that cannot be converted to the kind asked for: a graphic that
// cannot become a bitmap, a text that is not a whole number.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vemlo

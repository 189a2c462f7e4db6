#pragma once

#include <stdexcept>

namespace vemlo {

// Raised for every failure to decode or encode a picture, and for a picture
// file that cannot be read or written. The text says what went wrong in words
// a person can act on; it names the path where there is one.
class ECodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vemlo

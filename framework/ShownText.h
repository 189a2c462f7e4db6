#pragma once

// A text from a file or from the user as an error message quotes it.
//
// An error's text ends up in a C string (what(), the message box), which a
// NUL byte would cut short, and a setting can be megabytes long. So a NUL is
// shown as the two characters "\0" (other bytes stay as they are: a
// backslash already in the text is not doubled), and a text of more than
// ShownTextLength characters (UTF-8 sequences, each "\0" counting as one)
// shows its first ShownTextLength, then "…" and its whole length in bytes:
//   1111111111… (52428800 bytes)
// A short text without a NUL is shown as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace vemlo {

inline constexpr size_t ShownTextLength = 64;

std::string ShownText(std::string_view text);

}  // namespace vemlo

#pragma once

// UTF-16 to UTF-8 and back, as the settings file needs them: regedit
// writes its files and its hex(1) and hex(2) strings in UTF-16LE (other
// editors may save a file in UTF-16BE), while the rest of the program works
// in UTF-8.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vemlo {

// Where DecodeUtf16 stops.
enum class TUtf16End { WholeSpan, FirstNul };

// The order of the two bytes of a UTF-16 code unit.
enum class TUtf16Order { LittleEndian, BigEndian };

// Appends the UTF-8 form of UTF-16 bytes to out, up to the first NUL
// character when end is FirstNul. An unpaired surrogate or a lone last byte
// becomes U+FFFD. Returns the byte offset of the first such flaw, or npos.
size_t DecodeUtf16(std::span<const uint8_t> bytes, std::string& out, TUtf16End end,
                   TUtf16Order order = TUtf16Order::LittleEndian);

// The UTF-16 bytes of UTF-8 text, without a byte order mark or a closing
// NUL. A byte that does not begin a well-formed UTF-8 sequence becomes
// U+FFFD.
std::vector<uint8_t> EncodeUtf16(std::string_view text,
                                 TUtf16Order order = TUtf16Order::LittleEndian);

}  // namespace vemlo

/*
 * Both directions go through single code points: DecodeUtf16 joins 16-bit units into one for
 * AppendUtf8 to write, and EncodeUtf16 has NextUtf8 read one for AppendUtf16. Malformed input
 * never stops a conversion, as each flaw turns into U+FFFD and reading resumes just after it. Only
 * decoding reports where the first flaw was.
 */
#include "framework/Utf16.h"

namespace vemlo {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Checks nothing itself: DecodeUtf16 must pass no surrogate and nothing above 0x10FFFF. U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

void AppendUtf16(std::vector<uint8_t>& out, char32_t code, TUtf16Order order) {
  const auto unit = [&out, order](uint32_t u) {
    const uint8_t low = uint8_t(u & 0xFF), high = uint8_t(u >> 8);
    out.push_back(order == TUtf16Order::LittleEndian ? low : high);
    out.push_back(order == TUtf16Order::LittleEndian ? high : low);
  };
  if (code < 0x10000) {
    unit(code);
  } else {
    // The offset from 0x10000 fits 20 bits, ten per unit: U+1F600 leaves 0xF600, giving D83D DE00.
    unit(0xD800 + ((code - 0x10000) >> 10));
    unit(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
}

// The next character of UTF-8 text at i, advancing i past it; a byte that
// does not begin a well-formed sequence is U+FFFD and is passed alone.
char32_t NextUtf8(std::string_view text, size_t& i) {
  const auto byte = [&text](size_t at) { return uint8_t(text[at]); };
  const uint8_t lead = byte(i);
  size_t length = 1;
  char32_t code = lead;
  char32_t least = 0;
  // Leads C0, C1 and F5 to FF match no range, since they could only begin overlong forms or codes
  // past 0x10FFFF.
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0x80) {
    ++i;
    return ReplacementCharacter;
  }
  // Keeps the loop below from reading past the end of text.
  if (i + length > text.size()) {
    ++i;
    return ReplacementCharacter;
  }
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return ReplacementCharacter;
    }
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // E0 80 80 decodes to 0, below its least of 0x800, so it is refused as overlong; its bytes then
  // yield three U+FFFD.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return ReplacementCharacter;
  }
  i += length;
  return code;
}

}  // namespace

// A flaw becomes U+FFFD so that a damaged value still reads as text; the
// offset lets the settings reader name the line of the first flaw.
size_t DecodeUtf16(std::span<const uint8_t> bytes, std::string& out, TUtf16End end,
                   TUtf16Order order) {
  size_t flaw = std::string::npos;
  const auto noteFlaw = [&](size_t at) {
    if (flaw == std::string::npos) flaw = at;
    AppendUtf8(out, ReplacementCharacter);
  };
  const size_t lowByte = order == TUtf16Order::LittleEndian ? 0 : 1;
  const auto unitAt = [&bytes, lowByte](size_t i) {
    return char32_t(bytes[i + lowByte] | (bytes[i + 1 - lowByte] << 8));
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t unit = unitAt(i);
    // Leaves before the odd-byte check, so bytes after the NUL are never reported as flaws.
    if (unit == 0 && end == TUtf16End::FirstNul) return flaw;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low surrogate; the loop's own step skips the high one.
        i += 2;
        continue;
      }
    }
    // Only this unit is consumed, so whatever follows an unpaired surrogate is still decoded.
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      noteFlaw(i);
    } else {
      AppendUtf8(out, unit);
    }
  }
  if (i < bytes.size()) noteFlaw(i);
  return flaw;
}

std::vector<uint8_t> EncodeUtf16(std::string_view text, TUtf16Order order) {
  std::vector<uint8_t> out;
  // Enough for any text: no sequence yields more than two bytes per byte read.
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) AppendUtf16(out, NextUtf8(text, i), order);
  return out;
}

}  // namespace vemlo

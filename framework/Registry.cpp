#include "framework/Registry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <span>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "codecs/FileBytes.h"
#include "framework/Files.h"
#include "raster/AsciiCase.h"

namespace vemlo {
namespace {

constexpr std::string_view FormatHeader = "Windows Registry Editor Version 5.00";

// Value types, numbered as the registry numbers them.
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

// Regedit breaks hex data into lines of at most this many characters.
constexpr size_t HexLineWidth = 80;

constexpr std::array<std::string_view, 5> RootNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                       "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                                       "HKEY_CURRENT_CONFIG"};

std::string_view RootName(TRootKey root) {
  return root == TRootKey::HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// ---- Text helpers ----

bool SameName(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(a, b);
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimStart(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimStart(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsHexNumber(std::string_view digits, size_t maxDigits) {
  return !digits.empty() && digits.size() <= maxDigits &&
         std::ranges::all_of(digits, [](char c) { return HexDigitValue(c) >= 0; });
}

// True when a key path has an empty part: "\a", "a\", "a\\b".
bool HasEmptyPart(std::string_view path) {
  return path.starts_with('\\') || path.ends_with('\\') ||
         path.find("\\\\") != std::string_view::npos;
}

// True when a name would not stay on its one line of the file.
bool HasLineBreak(std::string_view name) {
  return name.find_first_of("\r\n") != std::string_view::npos;
}

// A key path below a root without its leading and trailing "\"; nullopt when
// a part between two "\" is empty or the path has a line break.
std::optional<std::string> NormalKeyPath(std::string_view path) {
  while (path.starts_with('\\')) path.remove_prefix(1);
  while (path.ends_with('\\')) path.remove_suffix(1);
  if (HasEmptyPart(path) || HasLineBreak(path)) return std::nullopt;
  return std::string(path);
}

// ---- UTF-16 ----

constexpr char32_t ReplacementCharacter = 0xFFFD;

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

void AppendUtf16(std::vector<uint8_t>& out, char32_t code) {
  const auto unit = [&out](uint32_t u) {
    out.push_back(uint8_t(u & 0xFF));
    out.push_back(uint8_t(u >> 8));
  };
  if (code < 0x10000) {
    unit(code);
  } else {
    unit(0xD800 + ((code - 0x10000) >> 10));
    unit(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
}

// Appends the UTF-8 form of UTF-16LE bytes to out, up to the first NUL
// character when stopAtNul is set. An unpaired surrogate or a lone last byte
// becomes U+FFFD. Returns the byte offset of the first such flaw, or npos.
size_t DecodeUtf16(std::span<const uint8_t> bytes, std::string& out, bool stopAtNul) {
  size_t flaw = std::string::npos;
  const auto noteFlaw = [&](size_t at) {
    if (flaw == std::string::npos) flaw = at;
    AppendUtf8(out, ReplacementCharacter);
  };
  const auto unitAt = [&bytes](size_t i) { return char32_t(bytes[i] | (bytes[i + 1] << 8)); };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t unit = unitAt(i);
    if (unit == 0 && stopAtNul) return flaw;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      noteFlaw(i);
    } else {
      AppendUtf8(out, unit);
    }
  }
  if (i < bytes.size()) noteFlaw(i);
  return flaw;
}

// The next character of UTF-8 text at i, advancing i past it; a byte that
// does not begin a well-formed sequence is U+FFFD and is passed alone.
char32_t NextUtf8(std::string_view text, size_t& i) {
  const auto byte = [&text](size_t at) { return uint8_t(text[at]); };
  const uint8_t lead = byte(i);
  size_t length = 1;
  char32_t code = lead;
  char32_t least = 0;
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
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return ReplacementCharacter;
  }
  i += length;
  return code;
}

std::vector<uint8_t> EncodeUtf16(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) AppendUtf16(out, NextUtf8(text, i));
  return out;
}

// ---- The file as lines ----

struct TValue {
  std::string Name;  // "" for the default value, written "@"
  uint32_t Type = REG_SZ;
  bool Quoted = false;         // a "text" value, whose text is Text
  std::string Text;            // of a quoted value
  std::vector<uint8_t> Bytes;  // of a hex value
};

// One line as written, or a value with the lines it runs on over. The lines
// are kept as one text joined by "\n" (no line holds one): a file of many
// lines then costs one allocation per entry rather than one per line.
struct TEntry {
  std::string Lines;
  std::optional<TValue> Value;  // none for a blank or comment line
};

std::string_view FirstLine(std::string_view lines) {
  return lines.substr(0, lines.find('\n'));
}

std::string_view FinalLine(std::string_view lines) {
  const size_t at = lines.rfind('\n');
  return at == std::string_view::npos ? lines : lines.substr(at + 1);
}

struct TKeySection {
  std::string Line;  // "[...]" as written
  std::string Root;
  std::string Path;  // below the root, without a leading or trailing "\"
  std::vector<TEntry> Entries;
};

enum class TEncoding { Utf8, Utf8WithBom, Utf16Le };

struct TDocument {
  TEncoding Encoding = TEncoding::Utf8;
  std::string Newline = "\n";
  // The header line and the blank and comment lines before the first key.
  std::vector<std::string> Prelude{std::string(FormatHeader)};
  std::vector<TKeySection> Keys;
};

bool IsKeyOrBelow(const TKeySection& key, std::string_view root, std::string_view path) {
  if (!SameName(key.Root, root)) return false;
  if (SameName(key.Path, path)) return true;
  return key.Path.size() > path.size() && key.Path[path.size()] == '\\' &&
         StartsWithName(key.Path, path);
}

bool HoldsKey(const TDocument& doc, std::string_view root, std::string_view path) {
  return path.empty() || std::ranges::any_of(doc.Keys, [&](const TKeySection& key) {
           return IsKeyOrBelow(key, root, path);
         });
}

TKeySection* FindSection(TDocument& doc, std::string_view root, std::string_view path) {
  const auto it = std::ranges::find_if(doc.Keys, [&](const TKeySection& key) {
    return SameName(key.Root, root) && SameName(key.Path, path);
  });
  return it == doc.Keys.end() ? nullptr : &*it;
}

std::vector<TEntry>::iterator FindValueEntry(TKeySection& key, std::string_view name) {
  return std::ranges::find_if(key.Entries, [&](const TEntry& entry) {
    return entry.Value && SameName(entry.Value->Name, name);
  });
}

const TValue* FindValue(const TDocument& doc, std::string_view root, std::string_view path,
                        std::string_view name) {
  TKeySection* key = FindSection(const_cast<TDocument&>(doc), root, path);
  if (!key) return nullptr;
  const auto entry = FindValueEntry(*key, name);  // looks, changes nothing
  return entry == key->Entries.end() ? nullptr : &*entry->Value;
}

std::string_view LastLine(const TDocument& doc) {
  if (doc.Keys.empty()) return doc.Prelude.back();
  const TKeySection& key = doc.Keys.back();
  return key.Entries.empty() ? key.Line : FinalLine(key.Entries.back().Lines);
}

// Adds "[root\path]" at the end, after a blank line as regedit separates keys.
TKeySection& AddSection(TDocument& doc, std::string_view root, std::string_view path) {
  if (!Trim(LastLine(doc)).empty()) {
    if (doc.Keys.empty()) {
      doc.Prelude.emplace_back();
    } else {
      doc.Keys.back().Entries.push_back(TEntry{"", std::nullopt});
    }
  }
  std::string name(root);
  if (!path.empty()) name += "\\" + std::string(path);
  return doc.Keys.emplace_back(
      TKeySection{"[" + name + "]", std::string(root), std::string(path), {}});
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// first followed by bytes as "hex" pairs, broken over lines as regedit does:
// a line ends in ",\" and the next starts with two blanks.
std::string HexLines(std::string first, std::span<const uint8_t> bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string lines = std::move(first);
  size_t lineStart = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::string piece{Digits[bytes[i] >> 4], Digits[bytes[i] & 0xF]};
    if (i + 1 < bytes.size()) piece += ',';
    if (lines.size() - lineStart + piece.size() + 1 > HexLineWidth) {
      lines += "\\\n";
      lineStart = lines.size();
      lines += "  ";
    }
    lines += piece;
  }
  return lines;
}

// A string value as written. A text with a line break cannot stand between
// quotes on one line; it goes as hex(1), UTF-16LE with its closing NUL.
TEntry StringEntry(std::string name, std::string_view text) {
  const std::string head = (name.empty() ? "@" : Quoted(name)) + "=";
  TValue value{std::move(name), REG_SZ, true, std::string(text), {}};
  if (!HasLineBreak(text)) {
    return TEntry{head + Quoted(text), std::move(value)};
  }
  value.Quoted = false;
  value.Text.clear();
  value.Bytes = EncodeUtf16(text);
  value.Bytes.insert(value.Bytes.end(), {0, 0});
  return TEntry{HexLines(head + "hex(1):", value.Bytes), std::move(value)};
}

void SetString(TDocument& doc, std::string_view root, std::string_view path, std::string_view name,
               std::string_view text) {
  TKeySection* key = FindSection(doc, root, path);
  if (!key) key = &AddSection(doc, root, path);
  const auto existing = FindValueEntry(*key, name);
  if (existing != key->Entries.end()) {
    *existing = StringEntry(existing->Value->Name, text);
    return;
  }
  // After the key's last value or comment, ahead of the blank lines that
  // part it from the next key.
  const auto last = std::ranges::find_if(
      key->Entries.rbegin(), key->Entries.rend(),
      [](const TEntry& entry) { return entry.Value || !Trim(FirstLine(entry.Lines)).empty(); });
  key->Entries.insert(last.base(), StringEntry(std::string(name), text));
}

std::vector<uint8_t> Render(const TDocument& doc) {
  std::string text;
  const auto add = [&](std::string_view line) {
    text += line;
    text += doc.Newline;
  };
  std::ranges::for_each(doc.Prelude, add);
  for (const TKeySection& key : doc.Keys) {
    add(key.Line);
    for (const TEntry& entry : key.Entries) {
      for (size_t start = 0;;) {
        const size_t end = entry.Lines.find('\n', start);
        add(std::string_view(entry.Lines).substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
  }
  if (doc.Encoding == TEncoding::Utf16Le) {
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    const std::vector<uint8_t> units = EncodeUtf16(text);
    bytes.insert(bytes.end(), units.begin(), units.end());
    return bytes;
  }
  std::vector<uint8_t> bytes;
  if (doc.Encoding == TEncoding::Utf8WithBom) bytes = {0xEF, 0xBB, 0xBF};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// ---- Reading ----

[[noreturn]] void FailDamaged(const std::filesystem::path& file, size_t lineNumber,
                              std::string_view why) {
  throw ERegistryException("Settings file \"" + file.string() + "\" is damaged at line " +
                           std::to_string(lineNumber) + ": " + std::string(why));
}

// Reads the lines of the file after its header into a document; raises
// ERegistryException naming the line of the first fault.
class TParser {
 public:
  TParser(const std::filesystem::path& file, std::vector<std::string_view> lines)
      : FFile(file), FLines(std::move(lines)) {}

  void Parse(TDocument& doc) {
    if (FLines.empty() || Trim(FLines[0]) != FormatHeader) {
      Fail("the first line is not \"" + std::string(FormatHeader) + "\"");
    }
    doc.Prelude = {std::string(FLines[0])};
    for (FLine = 1; FLine < FLines.size(); ++FLine) {
      const std::string_view line = Trim(FLines[FLine]);
      if (line.empty() || line.starts_with(';')) {
        AddLine(doc, FLines[FLine]);
      } else if (line.starts_with('[')) {
        ParseKey(doc, line);
      } else if (line.starts_with('"') || line.starts_with('@')) {
        if (doc.Keys.empty()) Fail("a value comes before the first key");
        const size_t first = FLine;
        TValue value = ParseValue(line);
        if (!FValueNames.insert(FoldedName(value.Name)).second) {
          FLine = first;
          Fail("the key has another value named \"" + value.Name + "\"");
        }
        size_t length = FLine - first;  // the breaks between the lines
        for (size_t i = first; i <= FLine; ++i) length += FLines[i].size();
        std::string lines;
        lines.reserve(length);
        lines += FLines[first];
        for (size_t i = first + 1; i <= FLine; ++i) (lines += '\n') += FLines[i];
        doc.Keys.back().Entries.push_back(TEntry{std::move(lines), std::move(value)});
      } else {
        Fail("the line is neither a key, a value nor a comment");
      }
    }
  }

 private:
  [[noreturn]] void Fail(std::string_view why) const { FailDamaged(FFile, FLine + 1, why); }

  static void AddLine(TDocument& doc, std::string_view line) {
    if (doc.Keys.empty()) {
      doc.Prelude.emplace_back(line);
    } else {
      doc.Keys.back().Entries.push_back(TEntry{std::string(line), std::nullopt});
    }
  }

  // A name as the duplicate checks compare it: ASCII letters folded.
  static std::string FoldedName(std::string_view name) { return AsciiLowered(name); }

  void ParseKey(TDocument& doc, std::string_view line) {
    if (!line.ends_with(']')) Fail("the key name has no closing \"]\"");
    const std::string_view name = line.substr(1, line.size() - 2);
    if (name.starts_with('-')) Fail("a line that deletes a key has no place in a settings file");
    const size_t split = name.find('\\');
    const std::string_view root = name.substr(0, split);
    const std::string_view path =
        split == std::string_view::npos ? std::string_view() : name.substr(split + 1);
    if (std::ranges::none_of(RootNames, [&](std::string_view r) { return SameName(r, root); })) {
      Fail("\"" + std::string(root) + "\" is not a root key");
    }
    if (split != std::string_view::npos && (path.empty() || HasEmptyPart(path))) {
      Fail("the key name has an empty part");
    }
    if (!FKeyNames.insert(FoldedName(root) + "\\" + FoldedName(path)).second) {
      Fail("the key appears a second time");
    }
    FValueNames.clear();
    doc.Keys.push_back(
        TKeySection{std::string(FLines[FLine]), std::string(root), std::string(path), {}});
  }

  TValue ParseValue(std::string_view rest) {
    TValue value;
    if (rest.starts_with('@')) {
      rest.remove_prefix(1);
    } else {
      value.Name = ParseQuoted(rest, "the value name");
    }
    rest = TrimStart(rest);
    if (!rest.starts_with('=')) Fail("\"=\" does not follow the value name");
    rest = TrimStart(rest.substr(1));

    if (rest.starts_with('"')) {
      value.Quoted = true;
      value.Text = ParseQuoted(rest, "the text");
      if (!Trim(rest).empty()) Fail("text follows the closing quote");
    } else if (StartsWithName(rest, "dword:")) {
      value.Type = REG_DWORD;
      if (!IsHexNumber(rest.substr(6), 8)) Fail("a dword needs 1 to 8 hexadecimal digits");
    } else if (StartsWithName(rest, "hex:")) {
      value.Type = REG_BINARY;
      value.Bytes = ParseHexData(rest.substr(4));
    } else if (StartsWithName(rest, "hex(")) {
      const size_t close = rest.find("):");
      const std::string_view type = rest.substr(4, close - 4);
      if (close == std::string_view::npos || !IsHexNumber(type, 8)) {
        Fail("a value type is written hex(n): with n in hexadecimal");
      }
      value.Type = uint32_t(std::stoul(std::string(type), nullptr, 16));
      value.Bytes = ParseHexData(rest.substr(close + 2));
    } else if (rest.starts_with('-')) {
      Fail("a line that deletes a value has no place in a settings file");
    } else {
      Fail("the value is neither a quoted text, a dword nor hex data");
    }
    return value;
  }

  // The text between the quotes that rest starts with, "\\" and "\"" undone;
  // leaves rest after the closing quote.
  std::string ParseQuoted(std::string_view& rest, std::string_view what) {
    std::string text;
    bool escapedQuote = false;
    size_t i = 1;
    for (;;) {
      if (i >= rest.size()) {
        // Most often a path ending in a single backslash: "c:\".
        Fail(std::string(what) + " has no closing quote" +
             (escapedQuote ? " (a backslash before a quote escapes it; write \"\\\\\" for one)"
                           : ""));
      }
      const char c = rest[i++];
      if (c == '"') break;
      if (c == '\\') {
        if (i >= rest.size() || (rest[i] != '\\' && rest[i] != '"')) {
          Fail("a backslash in " + std::string(what) + " is neither doubled nor before a quote");
        }
        escapedQuote = escapedQuote || rest[i] == '"';
        text += rest[i++];
      } else {
        text += c;
      }
    }
    rest.remove_prefix(i);
    return text;
  }

  // Comma-separated bytes of two hexadecimal digits each, on this line and on
  // the lines that follow one ending in "\"; leaves FLine at the last line.
  std::vector<uint8_t> ParseHexData(std::string_view rest) {
    std::vector<uint8_t> bytes;
    bytes.reserve(rest.size() / 3 + 1);  // "xx," a byte; more lines may follow
    bool afterComma = false;
    for (;;) {
      rest = TrimStart(rest);
      const bool wantByte = bytes.empty() || afterComma;
      if (Trim(rest) == "\\") {
        if (!wantByte) Fail("a line of hex data may only be continued after a comma");
        if (FLine + 1 == FLines.size()) Fail("the hex data goes on past the end of the file");
        rest = FLines[++FLine];
        continue;
      }
      if (rest.empty()) {
        if (afterComma) Fail("the hex data ends with a comma");
        return bytes;
      }
      if (!wantByte) {
        if (!rest.starts_with(',')) Fail("the bytes of hex data are not separated by commas");
        rest.remove_prefix(1);
        afterComma = true;
        continue;
      }
      const std::string_view token = rest.substr(0, rest.find_first_of(", \t\\"));
      if (token.empty()) Fail("a byte of hex data is missing");
      if (token.size() != 2 || !IsHexNumber(token, 2)) {
        Fail("\"" + std::string(token) + "\" is not a byte of two hexadecimal digits");
      }
      bytes.push_back(uint8_t(HexDigitValue(token[0]) * 16 + HexDigitValue(token[1])));
      rest.remove_prefix(2);
      afterComma = false;
    }
  }

  const std::filesystem::path& FFile;
  std::vector<std::string_view> FLines;
  size_t FLine = 0;  // index of the line being read
  // The keys so far and the values of the current key, for the duplicate
  // checks: sets keep a file of many keys or values from taking quadratic
  // time.
  std::unordered_set<std::string> FKeyNames;
  std::unordered_set<std::string> FValueNames;
};

// The lines of text, each without its "\n" or "\r\n"; views into text.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    // Every carriage return at a line's end goes: a line "x\r" in a file of
    // "\n" endings would be written back as "x\r\n" and read as "x" next.
    while (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

TDocument ParseDocument(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  TDocument doc;
  std::string decoded;  // the text of a UTF-16 file, in UTF-8
  std::string_view text;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    doc.Encoding = TEncoding::Utf16Le;
    const std::span<const uint8_t> units = bytes.subspan(2);
    const size_t flaw = DecodeUtf16(units, decoded, false);
    if (flaw != std::string::npos) {
      size_t lineNumber = 1;
      for (size_t i = 0; i + 1 < flaw; i += 2) lineNumber += units[i] == '\n' && units[i + 1] == 0;
      FailDamaged(file, lineNumber, "the text is not well-formed UTF-16");
    }
    text = decoded;
  } else {
    // UTF-8 is read where it lies, without a copy.
    const bool bom = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    if (bom) doc.Encoding = TEncoding::Utf8WithBom;
    text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())
               .substr(bom ? 3 : 0);
  }
  const size_t firstBreak = text.find('\n');
  if (firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r') {
    doc.Newline = "\r\n";
  }
  TParser(file, SplitLines(text)).Parse(doc);
  return doc;
}

// What stat says of a file, to tell whether it changed since it was read.
struct TFileStamp {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  timespec Changed{};

  bool operator==(const TFileStamp& o) const {
    return Exists == o.Exists && Device == o.Device && Inode == o.Inode && Size == o.Size &&
           Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec &&
           Changed.tv_sec == o.Changed.tv_sec && Changed.tv_nsec == o.Changed.tv_nsec;
  }
};

TFileStamp StampOf(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};  // no such file
    throw ERegistryException("Cannot read '" + file.string() + "': " + std::strerror(errno));
  }
  return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

// Writes the document to file, making its folder if need be; the reason on
// failure.
std::optional<std::string> TryStore(const std::filesystem::path& file, const TDocument& doc) {
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "Cannot create folder '" + folder.string() + "': " + error.message();
  }
  RemoveStaleTemporaryFiles(file);
  try {
    WriteFileAtomically(file, Render(doc));
  } catch (const EFileError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

// The text of a string or expandable-string value.
std::string TextOf(const TValue& value) {
  if (value.Quoted) return value.Text;
  std::string text;
  DecodeUtf16(value.Bytes, text, true);
  return text;
}

// What the errors of the file-less functions call the text they parse.
const std::filesystem::path MemoryName = "(settings text)";

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::array<char, 4096> buffer{};
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

// The file as the registry last read or wrote it.
struct TRegistryCache {
  TDocument Document;
  TFileStamp Stamp;
  // File times move in coarse steps (a few milliseconds), so a file changed
  // twice within one step, its size unchanged, would keep its stamp. A file
  // read while it was that young is not trusted: it is read again.
  bool Trusted = true;
};

// True when the file was last modified more than a second before now.
static bool OldEnough(const TFileStamp& stamp) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return stamp.Modified.tv_sec + 1 < now.tv_sec;
}

// The settings as the file holds them now, read only when the file changed
// since the registry last read or wrote it.
static const TDocument& CurrentDocument(std::unique_ptr<TRegistryCache>& cache,
                                        const std::filesystem::path& file) {
  const TFileStamp stamp = StampOf(file);
  if (cache && cache->Trusted && cache->Stamp == stamp) return cache->Document;
  cache.reset();  // let go of the old contents before reading the new
  TDocument doc;
  if (stamp.Exists) {
    std::vector<uint8_t> bytes;
    try {
      bytes = ReadFileBytes(file);
    } catch (const EFileError& e) {
      throw ERegistryException(e.what());
    }
    doc = ParseDocument(file, bytes);
  }
  cache = std::make_unique<TRegistryCache>(
      TRegistryCache{std::move(doc), stamp, !stamp.Exists || OldEnough(stamp)});
  return cache->Document;
}

// Writes doc to the file and keeps it as what the file holds; the reason on
// failure.
static std::optional<std::string> StoreDocument(std::unique_ptr<TRegistryCache>& cache,
                                                const std::filesystem::path& file, TDocument doc) {
  cache.reset();
  if (std::optional<std::string> failure = TryStore(file, doc)) return failure;
  // Another writer could replace the file between the rename and this stat;
  // the store takes no lock against other writers in any case.
  try {
    cache = std::make_unique<TRegistryCache>(TRegistryCache{std::move(doc), StampOf(file), true});
  } catch (const ERegistryException&) {
    // Unknown now: the next operation reads the file.
  }
  return std::nullopt;
}

static std::string InFile(const std::filesystem::path& file) {
  return " (settings file \"" + file.string() + "\")";
}

std::filesystem::path TRegistry::DefaultSettingsPath() {
  if (const char* file = std::getenv("VEMLO_SETTINGS"); file && *file) return file;
  const std::filesystem::path file = std::filesystem::path("vemlo") / "settings.reg";
  if (const char* config = std::getenv("XDG_CONFIG_HOME");
      config && std::filesystem::path(config).is_absolute()) {
    return config / file;
  }
  const std::string home = HomeFolder();
  if (home.empty()) {
    throw ERegistryException(
        "Cannot tell where the settings are: none of VEMLO_SETTINGS, XDG_CONFIG_HOME and HOME "
        "is set");
  }
  return std::filesystem::path(home) / ".config" / file;
}

TRegistry::TRegistry(std::filesystem::path file) : FFile(std::move(file)) {}
TRegistry::~TRegistry() = default;
TRegistry::TRegistry(TRegistry&&) noexcept = default;
TRegistry& TRegistry::operator=(TRegistry&&) noexcept = default;

void TRegistry::SetRootKey(TRootKey root) {
  if (root == FRootKey) return;
  FRootKey = root;
  CloseKey();
}

bool TRegistry::KeyExists(std::string_view path) {
  const std::optional<std::string> key = NormalKeyPath(path);
  return key && HoldsKey(CurrentDocument(FCache, FFile), RootName(FRootKey), *key);
}

bool TRegistry::OpenKey(std::string_view path, bool canCreate) {
  const std::optional<std::string> key = NormalKeyPath(path);
  if (!key) {
    FOpenFailure = "'" + std::string(path) + "' is not a key path";
    return false;
  }
  const TDocument& current = CurrentDocument(FCache, FFile);
  if (!HoldsKey(current, RootName(FRootKey), *key)) {
    if (!canCreate) {
      FOpenFailure = "the key '" + *key + "' does not exist";
      return false;
    }
    TDocument doc = current;
    AddSection(doc, RootName(FRootKey), *key);
    if (std::optional<std::string> failure = StoreDocument(FCache, FFile, std::move(doc))) {
      FOpenFailure = std::move(*failure);
      return false;
    }
  }
  FCurrentPath = *key;
  FOpenFailure.clear();
  return true;
}

void TRegistry::CloseKey() {
  FCurrentPath.reset();
  FOpenFailure.clear();
}

bool TRegistry::ValueExists(std::string_view name) {
  if (!FCurrentPath) return false;
  return FindValue(CurrentDocument(FCache, FFile), RootName(FRootKey), *FCurrentPath, name) !=
         nullptr;
}

std::string TRegistry::ReadString(std::string_view name) {
  if (!FCurrentPath) return {};
  const TValue* value =
      FindValue(CurrentDocument(FCache, FFile), RootName(FRootKey), *FCurrentPath, name);
  if (!value) return {};
  if (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ) {
    throw ERegistryException("Invalid data type for '" + std::string(name) + "'" + InFile(FFile));
  }
  return TextOf(*value);
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
  const std::string failed = "Failed to set data for '" + std::string(name) + "'";
  // The text says why, and names the file unless the reason does.
  const auto fail = [&](std::string reason) {
    std::string text = failed + ": " + reason;
    if (reason.find(FFile.string()) == std::string::npos) text += InFile(FFile);
    return ERegistryException(text, std::move(reason));
  };
  if (!FCurrentPath) throw fail(FOpenFailure.empty() ? "no key is open" : FOpenFailure);
  if (HasLineBreak(name)) throw fail("a value name cannot hold a line break");
  TDocument doc = CurrentDocument(FCache, FFile);
  SetString(doc, RootName(FRootKey), *FCurrentPath, name, value);
  if (std::optional<std::string> failure = StoreDocument(FCache, FFile, std::move(doc)))
    throw fail(std::move(*failure));
}

std::vector<uint8_t> RewriteSettings(std::span<const uint8_t> bytes) {
  return Render(ParseDocument(MemoryName, bytes));
}

std::vector<uint8_t> WriteSettingsString(std::span<const uint8_t> bytes, std::string_view keyPath,
                                         std::string_view name, std::string_view value) {
  const std::optional<std::string> key = NormalKeyPath(keyPath);
  if (!key) throw ERegistryException("'" + std::string(keyPath) + "' is not a key path");
  if (HasLineBreak(name)) throw ERegistryException("a value name cannot hold a line break");
  TDocument doc = ParseDocument(MemoryName, bytes);
  SetString(doc, RootName(TRootKey::HKEY_LOCAL_MACHINE), *key, name, value);
  return Render(doc);
}

std::optional<std::string> ReadSettingsString(std::span<const uint8_t> bytes,
                                              std::string_view keyPath, std::string_view name) {
  const std::optional<std::string> key = NormalKeyPath(keyPath);
  if (!key) return std::nullopt;
  const TDocument doc = ParseDocument(MemoryName, bytes);
  const TValue* value = FindValue(doc, RootName(TRootKey::HKEY_LOCAL_MACHINE), *key, name);
  if (!value || (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ)) return std::nullopt;
  return TextOf(*value);
}

}  // namespace vemlo

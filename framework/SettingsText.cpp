#include "framework/SettingsText.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "framework/ShownText.h"
#include "framework/Utf16.h"
#include "raster/AsciiCase.h"

namespace vemlo {
namespace {

// Regedit breaks hex data into lines of at most this many characters.
constexpr size_t HexLineWidth = 80;

// The roots ParseKey accepts. RootName yields two of them; keys under the others are still parsed
// and written back, so a rewrite does not lose them.
constexpr std::array<std::string_view, 5> RootNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                       "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                                       "HKEY_CURRENT_CONFIG"};

// ---- Text helpers ----

bool SameName(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(a, b);
}

// The size test comes first because substr would cut a shorter text down to fit. Serves key paths
// as well as value tags, so "DWORD:" is read like "dword:".
bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

// A carriage return is not a blank here; SplitLines has already taken those off the line ends.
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

// Returns -1 for a character that is no hex digit, so callers test with IsHexNumber before they do
// arithmetic on the result.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The limit on digits also keeps the later conversion in range: 8 digits are at most 32 bits. An
// empty text is no number.
bool IsHexNumber(std::string_view digits, size_t maxDigits) {
  return !digits.empty() && digits.size() <= maxDigits &&
         std::ranges::all_of(digits, [](char c) { return HexDigitValue(c) >= 0; });
}

// True when a key path has an empty part: "\a", "a\", "a\\b".
bool HasEmptyPart(std::string_view path) {
  // The empty path, which names the root, passes as having no empty part.
  return path.starts_with('\\') || path.ends_with('\\') ||
         path.find("\\\\") != std::string_view::npos;
}

std::string_view FirstLine(std::string_view lines) {
  // Without a break, find gives npos and substr returns the whole text.
  return lines.substr(0, lines.find('\n'));
}

std::string_view FinalLine(std::string_view lines) {
  const size_t at = lines.rfind('\n');
  return at == std::string_view::npos ? lines : lines.substr(at + 1);
}

// The character after the prefix must be a backslash: "Software\Vemlo" lies below "software", but
// "Softwares" does not. An empty path matches just the root's own section here, which is why
// HoldsKey answers for the root itself.
bool IsKeyOrBelow(const TSettingsKey& key, std::string_view root, std::string_view path) {
  if (!SameName(key.Root, root)) return false;
  if (SameName(key.Path, path)) return true;
  return key.Path.size() > path.size() && key.Path[path.size()] == '\\' &&
         StartsWithName(key.Path, path);
}

// Finds a key that has its own "[...]" line; null for one that exists merely as the parent of
// another. ParseKey refuses repeated keys, so the first match is the sole one in a parsed
// document. The pointer goes stale when a key is added to doc.Keys.
TSettingsKey* FindSection(TSettingsDocument& doc, std::string_view root, std::string_view path) {
  const auto it = std::ranges::find_if(doc.Keys, [&](const TSettingsKey& key) {
    return SameName(key.Root, root) && SameName(key.Path, path);
  });
  return it == doc.Keys.end() ? nullptr : &*it;
}

// Comments and blank lines are entries without a value and are passed over, so a found iterator
// can be dereferenced through Value. It is an iterator so that SetString can overwrite the entry
// in place.
std::vector<TSettingsEntry>::iterator FindValueEntry(TSettingsKey& key, std::string_view name) {
  return std::ranges::find_if(key.Entries, [&](const TSettingsEntry& entry) {
    return entry.Value && SameName(entry.Value->Name, name);
  });
}

// The prelude must not be empty when there are no keys; Parse puts the header line there. The
// result views the document, so use it before changing the document.
std::string_view LastLine(const TSettingsDocument& doc) {
  if (doc.Keys.empty()) return doc.Prelude.back();
  const TSettingsKey& key = doc.Keys.back();
  return key.Entries.empty() ? key.Line : FinalLine(key.Entries.back().Lines);
}

// Adds "[root\path]" at the end, after a blank line as regedit separates keys.
std::string Quoted(std::string_view text) {
  // Puts a backslash before each backslash and quote, which ParseQuoted undoes: c:\a is written
  // "c:\\a". Line breaks are not escaped, so the caller must have ruled them out.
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
    // The extra 1 keeps room for the closing backslash. A continued line takes 2 blanks and 25
    // pieces of 3 characters, 77 in all; a 26th with its comma would make 77 + 3 + 1 = 81 and goes
    // to the next line, while a final byte without a comma makes 80 and stays. A head that is
    // already too long is followed by a break at once, which ParseHexData accepts.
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
TSettingsEntry StringEntry(std::string name, std::string_view text) {
  // The head is built before name is moved into the value below. An empty name is the key's
  // default value, written "@".
  const std::string head = (name.empty() ? "@" : Quoted(name)) + "=";
  TSettingsValue value{std::move(name), REG_SZ, true, std::string(text), {}};
  if (!HasLineBreak(text)) {
    return TSettingsEntry{head + Quoted(text), std::move(value)};
  }
  // TextOf goes by Quoted: once it is false the text is decoded from Bytes, so both must change
  // together.
  value.Quoted = false;
  value.Text.clear();
  value.Bytes = EncodeUtf16(text);
  value.Bytes.insert(value.Bytes.end(), {0, 0});
  return TSettingsEntry{HexLines(head + "hex(1):", value.Bytes), std::move(value)};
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
  // The lines are views and the path is kept by reference, so both must outlive the parser. What
  // goes into the document is copied.
  TParser(const std::filesystem::path& file, std::vector<std::string_view> lines)
      : FFile(file), FLines(std::move(lines)) {}

  void Parse(TSettingsDocument& doc) {
    if (FLines.empty() || Trim(FLines[0]) != SettingsFormatHeader) {
      Fail("the first line is not \"" + std::string(SettingsFormatHeader) + "\"");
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
        TSettingsValue value = ParseValue(line);
        if (!FValueNames.insert(FoldedName(value.Name)).second) {
          FLine = first;
          Fail("the key has another value named \"" + ShownText(value.Name) + "\"");
        }
        size_t length = FLine - first;  // the breaks between the lines
        for (size_t i = first; i <= FLine; ++i) length += FLines[i].size();
        std::string lines;
        lines.reserve(length);
        lines += FLines[first];
        for (size_t i = first + 1; i <= FLine; ++i) (lines += '\n') += FLines[i];
        doc.Keys.back().Entries.push_back(TSettingsEntry{std::move(lines), std::move(value)});
      } else {
        Fail("the line is neither a key, a value nor a comment");
      }
    }
  }

 private:
  // FLine counts from 0 and the message from 1.
  [[noreturn]] void Fail(std::string_view why) const { FailDamaged(FFile, FLine + 1, why); }

  // Lines before the first key go to the prelude; later ones belong to the key above them, even a
  // comment written just ahead of the next key.
  static void AddLine(TSettingsDocument& doc, std::string_view line) {
    if (doc.Keys.empty()) {
      doc.Prelude.emplace_back(line);
    } else {
      doc.Keys.back().Entries.push_back(TSettingsEntry{std::string(line), std::nullopt});
    }
  }

  // A name as the duplicate checks compare it: ASCII letters folded.
  static std::string FoldedName(std::string_view name) { return AsciiLowered(name); }

  void ParseKey(TSettingsDocument& doc, std::string_view line) {
    if (!line.ends_with(']')) Fail("the key name has no closing \"]\"");
    const std::string_view name = line.substr(1, line.size() - 2);
    if (name.starts_with('-')) Fail("a line that deletes a key has no place in a settings file");
    const size_t split = name.find('\\');
    const std::string_view root = name.substr(0, split);
    const std::string_view path =
        split == std::string_view::npos ? std::string_view() : name.substr(split + 1);
    if (std::ranges::none_of(RootNames, [&](std::string_view r) { return SameName(r, root); })) {
      Fail("\"" + ShownText(root) + "\" is not a root key");
    }
    if (split != std::string_view::npos && (path.empty() || HasEmptyPart(path))) {
      Fail("the key name has an empty part");
    }
    if (!FKeyNames.insert(FoldedName(root) + "\\" + FoldedName(path)).second) {
      Fail("the key appears a second time");
    }
    FValueNames.clear();
    doc.Keys.push_back(
        TSettingsKey{std::string(FLines[FLine]), std::string(root), std::string(path), {}});
  }

  // Expects a trimmed line that starts with a quote or "@". Both "@" and an empty quoted name give
  // an empty Name, so the two clash as duplicates within a key.
  TSettingsValue ParseValue(std::string_view rest) {
    TSettingsValue value;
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
      // ParseQuoted has moved rest past the closing quote; a comment after the text on the same
      // line is refused too.
      if (!Trim(rest).empty()) Fail("text follows the closing quote");
    } else if (StartsWithName(rest, "dword:")) {
      value.Type = REG_DWORD;
      // The digits are checked but not stored in the value; the entry's source line is what
      // carries them through a rewrite.
      if (!IsHexNumber(rest.substr(6), 8)) Fail("a dword needs 1 to 8 hexadecimal digits");
    } else if (StartsWithName(rest, "hex:")) {
      value.Type = REG_BINARY;
      value.Bytes = ParseHexData(rest.substr(4));
    } else if (StartsWithName(rest, "hex(")) {
      const size_t close = rest.find("):");
      // If "):" is missing, close - 4 is still huge and substr stops at the end of the text, so
      // cutting before the test below does no harm. "hex():" gives an empty type and fails as
      // well.
      const std::string_view type = rest.substr(4, close - 4);
      if (close == std::string_view::npos || !IsHexNumber(type, 8)) {
        Fail("a value type is written hex(n): with n in hexadecimal");
      }
      // At most 8 hex digits were let through, so stoul cannot throw and the result fits 32 bits:
      // "hex(1):" gives 1.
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
    // Index 0 is the opening quote, which the caller has checked.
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
        // Just two escapes exist. Refusing the others means that what is read can be written again
        // by Quoted without a change of meaning.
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
        Fail("\"" + ShownText(token) + "\" is not a byte of two hexadecimal digits");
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
  // A break at the very end starts no further line: "a\nb\n" and "a\nb" both give two lines, and
  // an empty text gives none, which Parse refuses for want of a header.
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

// The byte order of a file that starts with a UTF-16 byte order mark.
std::optional<TUtf16Order> Utf16Order(std::span<const uint8_t> bytes) {
  if (bytes.size() < 2) return std::nullopt;
  if (bytes[0] == 0xFF && bytes[1] == 0xFE) return TUtf16Order::LittleEndian;
  if (bytes[0] == 0xFE && bytes[1] == 0xFF) return TUtf16Order::BigEndian;
  return std::nullopt;
}

std::vector<uint8_t> ByteOrderMark(TUtf16Order order) {
  if (order == TUtf16Order::LittleEndian) return {0xFF, 0xFE};
  return {0xFE, 0xFF};
}

// What the errors of the file-less functions call the text they parse.
const std::filesystem::path MemoryName = "(settings text)";

}  // namespace

std::string_view RootName(TRootKey root) {
  // A root other than HKEY_LOCAL_MACHINE comes out as HKEY_CURRENT_USER, so a new root needs a
  // case here.
  return root == TRootKey::HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

bool HasLineBreak(std::string_view name) {
  return name.find_first_of("\r\n") != std::string_view::npos;
}

std::optional<std::string> NormalKeyPath(std::string_view path) {
  while (path.starts_with('\\')) path.remove_prefix(1);
  while (path.ends_with('\\')) path.remove_suffix(1);
  // Outer backslashes are gone by now, so just a doubled one inside still counts: "\a\b\" becomes
  // "a\b", while "a\\b" names no key. A path of nothing but backslashes becomes empty, the root.
  if (HasEmptyPart(path) || HasLineBreak(path)) return std::nullopt;
  return std::string(path);
}

bool HoldsKey(const TSettingsDocument& doc, std::string_view root, std::string_view path) {
  // The root exists even in a document without keys. Other keys also count when they merely stand
  // above a listed one.
  return path.empty() || std::ranges::any_of(doc.Keys, [&](const TSettingsKey& key) {
           return IsKeyOrBelow(key, root, path);
         });
}

const TSettingsValue* FindValue(const TSettingsDocument& doc, std::string_view root,
                                std::string_view path, std::string_view name) {
  // The cast lets reading share the search that SetString uses; neither search function alters the
  // document. The pointer returned points into doc, so it lasts no longer than doc or the entry
  // does.
  TSettingsKey* key = FindSection(const_cast<TSettingsDocument&>(doc), root, path);
  if (!key) return nullptr;
  const auto entry = FindValueEntry(*key, name);  // looks, changes nothing
  return entry == key->Entries.end() ? nullptr : &*entry->Value;
}

TSettingsKey& AddSection(TSettingsDocument& doc, std::string_view root, std::string_view path) {
  // Adds the separating blank line unless the last line is blank already, so repeated additions do
  // not pile them up. The check for an existing section is the caller's, since a second one would
  // make the file unreadable to ParseKey.
  if (!Trim(LastLine(doc)).empty()) {
    if (doc.Keys.empty()) {
      doc.Prelude.emplace_back();
    } else {
      doc.Keys.back().Entries.push_back(TSettingsEntry{"", std::nullopt});
    }
  }
  std::string name(root);
  if (!path.empty()) name += "\\" + std::string(path);
  // Growing the vector can move the keys, so pointers and references taken earlier are stale after
  // this call.
  return doc.Keys.emplace_back(
      TSettingsKey{"[" + name + "]", std::string(root), std::string(path), {}});
}

void SetString(TSettingsDocument& doc, std::string_view root, std::string_view path,
               std::string_view name, std::string_view text) {
  TSettingsKey* key = FindSection(doc, root, path);
  // A key known merely as the parent of another has no section of its own, so it gets one at the
  // end.
  if (!key) key = &AddSection(doc, root, path);
  const auto existing = FindValueEntry(*key, name);
  // Replaces the whole entry, continued lines and old type included, but keeps the spelling of the
  // name found in the file.
  if (existing != key->Entries.end()) {
    *existing = StringEntry(existing->Value->Name, text);
    return;
  }
  // After the key's last value or comment, ahead of the blank lines that
  // part it from the next key.
  const auto last = std::ranges::find_if(
      key->Entries.rbegin(), key->Entries.rend(), [](const TSettingsEntry& entry) {
        return entry.Value || !Trim(FirstLine(entry.Lines)).empty();
      });
  // base() of the reverse iterator is the place just after the entry found. With entries value,
  // comment, blank, the new value goes in at index 2, ahead of the blank. When nothing is found it
  // is the beginning, right under the key's line.
  key->Entries.insert(last.base(), StringEntry(std::string(name), text));
}

std::vector<uint8_t> Render(const TSettingsDocument& doc) {
  std::string text;
  const auto add = [&](std::string_view line) {
    text += line;
    text += doc.Newline;
  };
  std::ranges::for_each(doc.Prelude, add);
  for (const TSettingsKey& key : doc.Keys) {
    add(key.Line);
    for (const TSettingsEntry& entry : key.Entries) {
      for (size_t start = 0;;) {
        const size_t end = entry.Lines.find('\n', start);
        add(std::string_view(entry.Lines).substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
  }
  if (doc.Encoding == TSettingsEncoding::Utf16Le || doc.Encoding == TSettingsEncoding::Utf16Be) {
    const TUtf16Order order = doc.Encoding == TSettingsEncoding::Utf16Le ? TUtf16Order::LittleEndian
                                                                         : TUtf16Order::BigEndian;
    std::vector<uint8_t> bytes = ByteOrderMark(order);
    const std::vector<uint8_t> units = EncodeUtf16(text, order);
    bytes.insert(bytes.end(), units.begin(), units.end());
    return bytes;
  }
  std::vector<uint8_t> bytes;
  if (doc.Encoding == TSettingsEncoding::Utf8WithBom) bytes = {0xEF, 0xBB, 0xBF};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

TSettingsDocument ParseDocument(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  TSettingsDocument doc;
  std::string decoded;  // the text of a UTF-16 file, in UTF-8
  std::string_view text;
  if (const std::optional<TUtf16Order> order = Utf16Order(bytes)) {
    const bool little = *order == TUtf16Order::LittleEndian;
    doc.Encoding = little ? TSettingsEncoding::Utf16Le : TSettingsEncoding::Utf16Be;
    const std::span<const uint8_t> units = bytes.subspan(2);
    const size_t flaw = DecodeUtf16(units, decoded, TUtf16End::WholeSpan, *order);
    if (flaw != std::string::npos) {
      // The line feeds before the flaw: "\n" in the unit's low byte, 0 in its high one.
      const size_t low = little ? 0 : 1;
      size_t lineNumber = 1;
      for (size_t i = 0; i + 1 < flaw; i += 2)
        lineNumber += units[i + low] == '\n' && units[i + 1 - low] == 0;
      FailDamaged(file, lineNumber,
                  std::string("the text is not well-formed UTF-16") + (little ? "" : "BE"));
    }
    text = decoded;
  } else {
    // UTF-8 is read where it lies, without a copy.
    const bool bom = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    if (bom) doc.Encoding = TSettingsEncoding::Utf8WithBom;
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

// Meant for string types: a dword or another type would pass through here unnoticed, so callers
// check Type first.
std::string TextOf(const TSettingsValue& value) {
  if (value.Quoted) return value.Text;
  std::string text;
  DecodeUtf16(value.Bytes, text, TUtf16End::FirstNul);
  return text;
}

std::vector<uint8_t> RewriteSettings(std::span<const uint8_t> bytes) {
  // Parsing first means that damaged bytes raise an exception instead of being passed on.
  return Render(ParseDocument(MemoryName, bytes));
}

std::vector<uint8_t> WriteSettingsString(std::span<const uint8_t> bytes, std::string_view keyPath,
                                         std::string_view name, std::string_view value) {
  const std::optional<std::string> key = NormalKeyPath(keyPath);
  if (!key) throw ERegistryException("'" + ShownText(keyPath) + "' is not a key path");
  if (HasLineBreak(name)) throw ERegistryException("a value name cannot hold a line break");
  TSettingsDocument doc = ParseDocument(MemoryName, bytes);
  SetString(doc, RootName(TRootKey::HKEY_LOCAL_MACHINE), *key, name, value);
  return Render(doc);
}

std::optional<std::string> ReadSettingsString(std::span<const uint8_t> bytes,
                                              std::string_view keyPath, std::string_view name) {
  const std::optional<std::string> key = NormalKeyPath(keyPath);
  if (!key) return std::nullopt;
  // The document is a named local because value points into it until TextOf has made its copy.
  // Damaged text raises here, though a bad key path gives an empty result.
  const TSettingsDocument doc = ParseDocument(MemoryName, bytes);
  const TSettingsValue* value = FindValue(doc, RootName(TRootKey::HKEY_LOCAL_MACHINE), *key, name);
  // A value of another type counts as missing, where TRegistry::ReadString raises an exception.
  if (!value || (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ)) return std::nullopt;
  return TextOf(*value);
}

}  // namespace vemlo

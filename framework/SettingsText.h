#pragma once

// The settings file's text: the registry export format, as regedit writes
// it, read into a document and written back.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_LOCAL_MACHINE\software\vemlo]
//   "reg_Showpause"="8"
//   "reg_photodir"="c:\\"
//
// A key is a line "[ROOT\path]" followed by its values, one per line:
// "name"="text" (a string; "\\" and "\"" escape a backslash and a quote),
// "name"=dword:0000000a, "name"=hex:.. (binary) or "name"=hex(n):.. (type n;
// hex(2) is an expandable string, hex(1) a string, both UTF-16LE). "@" names
// the key's default value. Hex data may run on over lines ending in "\".
// Blank lines and lines starting with ";" are comments.
//
// A document keeps every line as it was read, so that writing it back after
// a change keeps all the change does not touch: other keys, other values
// (names, order, types, spelling), comments, the byte order mark and the
// text encoding (UTF-8, the UTF-16LE that regedit writes, or UTF-16BE). Every line is
// written with the file's first line ending.
//
// Key and value names compare without regard to the case of ASCII letters;
// other characters must match exactly.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vemlo {

// Raised for a settings file that cannot be read or is damaged, for a value
// of the wrong type, and for a value that cannot be written. The text is what
// the user sees and names the settings file; Reason() is the part of it that
// says why a write failed (the system's own account where there is one).
class ERegistryException : public std::runtime_error {
 public:
  explicit ERegistryException(const std::string& text, std::string reason = {})
      : std::runtime_error(text), FReason(std::move(reason)) {}
  const std::string& Reason() const noexcept { return FReason; }

 private:
  std::string FReason;
};

// The first line of every settings file.
inline constexpr std::string_view SettingsFormatHeader = "Windows Registry Editor Version 5.00";

enum class TRootKey { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER };

// "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER", as a key line names it.
std::string_view RootName(TRootKey root);

// Value types, numbered as the registry numbers them.
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

struct TSettingsValue {
  std::string Name;  // "" for the default value, written "@"
  uint32_t Type = REG_SZ;
  bool Quoted = false;         // a "text" value, whose text is Text
  std::string Text;            // of a quoted value
  std::vector<uint8_t> Bytes;  // of a hex value
};

// One line as written, or a value with the lines it runs on over. The lines
// are kept as one text joined by "\n" (no line holds one): a file of many
// lines then costs one allocation per entry rather than one per line.
struct TSettingsEntry {
  std::string Lines;
  std::optional<TSettingsValue> Value;  // none for a blank or comment line
};

struct TSettingsKey {
  std::string Line;  // "[...]" as written
  std::string Root;
  std::string Path;  // below the root, without a leading or trailing "\"
  std::vector<TSettingsEntry> Entries;
};

// UTF-16 files start with a byte order mark: regedit writes UTF-16LE, and
// other editors may save one as UTF-16BE.
enum class TSettingsEncoding { Utf8, Utf8WithBom, Utf16Le, Utf16Be };

struct TSettingsDocument {
  TSettingsEncoding Encoding = TSettingsEncoding::Utf8;
  std::string Newline = "\n";
  // The header line and the blank and comment lines before the first key.
  std::vector<std::string> Prelude{std::string(SettingsFormatHeader)};
  std::vector<TSettingsKey> Keys;
};

// Reads the bytes of a settings file; raises ERegistryException naming file
// and the line of the first fault for a damaged one.
TSettingsDocument ParseDocument(const std::filesystem::path& file, std::span<const uint8_t> bytes);

// The bytes of the file that holds doc, in its encoding.
std::vector<uint8_t> Render(const TSettingsDocument& doc);

// True when a name would not stay on its one line of the file.
bool HasLineBreak(std::string_view name);

// A key path below a root without its leading and trailing "\"; nullopt when
// a part between two "\" is empty or the path has a line break.
std::optional<std::string> NormalKeyPath(std::string_view path);

// True when the key (a normal path) is in doc, either with its own "[...]"
// line or as the parent of one that is; the empty path, the root, always is.
bool HoldsKey(const TSettingsDocument& doc, std::string_view root, std::string_view path);

// The value of that name in the key; nullptr when there is none.
const TSettingsValue* FindValue(const TSettingsDocument& doc, std::string_view root,
                                std::string_view path, std::string_view name);

// Adds "[root\path]" at the end, after a blank line as regedit separates keys.
TSettingsKey& AddSection(TSettingsDocument& doc, std::string_view root, std::string_view path);

// Sets a string value, adding its key when it has no "[...]" line. A value of
// that name (in any case) keeps its place and spelling and takes the new type
// and text; a new value goes after the key's last value or comment. A text
// with a line break is stored as hex(1), which reads back the same.
void SetString(TSettingsDocument& doc, std::string_view root, std::string_view path,
               std::string_view name, std::string_view text);

// The text of a string or expandable-string value.
std::string TextOf(const TSettingsValue& value);

// The settings file's format without the file, for the settings fuzzer.
// Each function parses bytes as the contents of a settings file, raising
// ERegistryException for damaged ones as TRegistry does, and works on the
// key path below HKEY_LOCAL_MACHINE.
//
// RewriteSettings: the contents as a rewrite that changes nothing stores
// them (a well-formed file comes back byte for byte, except that every line
// ends in the file's first line ending).
std::vector<uint8_t> RewriteSettings(std::span<const uint8_t> bytes);
// WriteSettingsString: the contents after setting a string value, as
// TRegistry::WriteString stores them; raises ERegistryException for a key
// path that names no key and for a name with a line break.
std::vector<uint8_t> WriteSettingsString(std::span<const uint8_t> bytes, std::string_view keyPath,
                                         std::string_view name, std::string_view value);
// ReadSettingsString: the text of a string or expandable-string value;
// nullopt when there is no such value or it has another type.
std::optional<std::string> ReadSettingsString(std::span<const uint8_t> bytes,
                                              std::string_view keyPath, std::string_view name);

}  // namespace vemlo

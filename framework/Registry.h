#pragma once

// The settings store: registry keys and values kept in one text file in the
// registry export format, as regedit writes it:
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
// Every operation looks at the file first (stat) and reads it only when it
// changed since this TRegistry last read or wrote it (or was less than a
// second old when read: file times are too coarse to tell two changes within
// a few milliseconds apart), so a TRegistry sees what is on disk while a
// start-up that asks five questions reads the file once. Every change replaces the whole file
// atomically: a reader sees the old file or the new one, never a mix; the temporary files of writes
// that were killed half-way are removed by the next write. A rewrite keeps all it does not change
// as it was: other keys, other values (names, order, types, spelling), comments, line endings, the
// byte order mark and the text encoding (UTF-8, or the UTF-16LE that regedit writes).
//
// A file that does not exist holds no keys. A file that cannot be read, or
// that is not in this format, raises ERegistryException on every operation
// that reads it, and is never replaced.
//
// Key and value names compare without regard to the case of ASCII letters;
// other characters must match exactly.

#include <cstdint>
#include <filesystem>
#include <memory>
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

enum class TRootKey { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER };

struct TRegistryCache;

class TRegistry {
 public:
  explicit TRegistry(std::filesystem::path file);
  ~TRegistry();
  TRegistry(TRegistry&&) noexcept;
  TRegistry& operator=(TRegistry&&) noexcept;

  // Where the settings live: $VEMLO_SETTINGS if set and not empty; else
  // $XDG_CONFIG_HOME/vemlo/settings.reg if that is an absolute path; else
  // .config/vemlo/settings.reg in the home folder ($HOME, or the user
  // database's entry when HOME is not set). Raises ERegistryException when
  // none of these is known.
  static std::filesystem::path DefaultSettingsPath();

  const std::filesystem::path& FileName() const { return FFile; }

  // The root that key paths start from; HKEY_CURRENT_USER at first.
  // Changing it closes the open key.
  TRootKey RootKey() const { return FRootKey; }
  void SetRootKey(TRootKey root);

  // Key paths name keys below the root: parts separated by "\", compared
  // without case; a leading or trailing "\" is ignored, the empty path names
  // the root itself. A path with an empty part ("a\\b") or a line break
  // names no key.

  // True when the key is in the file, either with its own "[...]" line or as
  // the parent of one that is.
  bool KeyExists(std::string_view path);

  // Makes the key the one that values are read from and written to. A missing
  // key is created when canCreate is set: the file is rewritten to hold it,
  // making its folder first if need be. Returns false, keeping the key that
  // was open, when the key is missing and may not or could not be created.
  bool OpenKey(std::string_view path, bool canCreate);
  void CloseKey();
  // The open key's path as normalised ("software\vemlo"); empty when none is
  // open or the root is.
  std::string CurrentPath() const { return FCurrentPath.value_or(""); }
  bool HasCurrentKey() const { return FCurrentPath.has_value(); }

  // Values of the open key; false or "" when no key is open.
  bool ValueExists(std::string_view name);
  // The text of a string or expandable-string value (the latter as stored,
  // with its %VARIABLES% unexpanded); "" for a missing value. A value of any
  // other type raises "Invalid data type for '<name>'", followed by
  // ' (settings file "<path>")'.
  std::string ReadString(std::string_view name);
  // Sets a string value. A value of that name (in any case) keeps its place
  // and spelling and takes the new type and text; a new value goes after the
  // key's last value. A text with a line break is stored as hex(1), which
  // reads back the same. Raises "Failed to set data for '<name>'" when no key
  // is open, the name has a line break or the file cannot be written,
  // followed by ": " and the reason (Reason()), which for a failed write is
  // the system's ("Cannot write '<path>': Permission denied"); a reason that
  // does not name the file is followed by ' (settings file "<path>")'.
  void WriteString(std::string_view name, std::string_view value);

 private:
  std::filesystem::path FFile;
  TRootKey FRootKey = TRootKey::HKEY_CURRENT_USER;
  std::optional<std::string> FCurrentPath;
  // Why the last OpenKey could not create its key; reported by a write that
  // finds no key open.
  std::string FOpenFailure;
  std::unique_ptr<TRegistryCache> FCache;  // the file as last read or written
};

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

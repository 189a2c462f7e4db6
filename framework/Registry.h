#pragma once

// The settings store: registry keys and values kept in one text file in the
// registry export format (framework/SettingsText.h).
//
// Every operation looks at the file first (stat) and reads it only when it
// changed since this TRegistry last read or wrote it (or was less than a
// second old when read: file times are too coarse to tell two changes within
// a few milliseconds apart), so a TRegistry sees what is on disk while a
// start-up that asks five questions reads the file once. Every change replaces the whole file
// atomically: a reader sees the old file or the new one, never a mix; the temporary files of writes
// that were killed half-way are removed by the next write. A rewrite keeps all it does not change
// as it was.
//
// A file that does not exist holds no keys. A file that cannot be read, or
// that is not in this format, raises ERegistryException on every operation
// that reads it, and is never replaced.

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/SettingsText.h"

namespace vemlo {

struct TRegistryCache;

// One key's values as a single reading of the settings file held them: a
// change to the file after that reading does not show here, so values read
// together always come from the same file. Copies share the reading.
class TRegistryKeyValues {
 public:
  bool ValueExists(std::string_view name) const;
  // As TRegistry::ReadString reads it.
  std::string ReadString(std::string_view name) const;

 private:
  friend class TRegistry;
  TRegistryKeyValues(std::shared_ptr<const TRegistryCache> reading, std::filesystem::path file,
                     TRootKey root, std::string path);

  std::shared_ptr<const TRegistryCache> FReading;
  std::filesystem::path FFile;
  TRootKey FRootKey;
  std::string FPath;
};

// A string value to write: its name and its text.
struct TRegistryString {
  std::string_view Name;
  std::string_view Text;
};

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

  // The key's values from one reading of the file, when the key is in it
  // (as KeyExists tells); nullopt when it is not. A start-up that asks
  // whether the key is there and then reads its values asks this once: a
  // change to the file between the questions cannot give it a key from one
  // file and values from another.
  std::optional<TRegistryKeyValues> ReadKey(std::string_view path);

  // Makes the key the one that values are read from and written to. A missing
  // key is created when canCreate is set: the file is rewritten to hold it,
  // making its folder first if need be. Returns false, keeping the key that
  // was open, when the key is missing and may not or could not be created.
  bool OpenKey(std::string_view path, bool canCreate);
  // Opens the key and, when it is missing, creates it holding these string
  // values, all in one rewrite of the file, so that no reader ever finds the
  // key without them. A key that is there is opened as it is, its values
  // untouched. Returns true when this call created the key. Raises as
  // WriteString does, with the first value's name, when the path names no
  // key or the file cannot be written, and with a value's own name when the
  // name has a line break.
  bool CreateKey(std::string_view path, std::initializer_list<TRegistryString> values);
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
  //
  // A settings file that is a symbolic link (as dotfiles managers make) is
  // written through: the file at the end of its chain of links is replaced
  // and the link stays. A link that leads to nothing is not replaced: the
  // write fails, naming where the link leads.
  //
  // The names in these errors, and in the errors of ReadString, are shown
  // as ShownText shows them (framework/ShownText.h): a NUL as "\0", a long
  // name cut short.
  void WriteString(std::string_view name, std::string_view value);

 private:
  ERegistryException WriteFailure(std::string_view name, std::string reason) const;

  std::filesystem::path FFile;
  TRootKey FRootKey = TRootKey::HKEY_CURRENT_USER;
  std::optional<std::string> FCurrentPath;
  // Why the last OpenKey could not create its key; reported by a write that
  // finds no key open.
  std::string FOpenFailure;
  std::shared_ptr<const TRegistryCache> FCache;  // the file as last read or written
};

}  // namespace vemlo

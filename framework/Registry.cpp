#include "framework/Registry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "codecs/FileBytes.h"
#include "framework/Files.h"
#include "framework/ShownText.h"

namespace vemlo {
namespace {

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

// Writes the document to file, or through it to the file its symbolic links
// lead to, making the folder if need be; the reason on failure.
std::optional<std::string> TryStore(const std::filesystem::path& file,
                                    const TSettingsDocument& doc) {
  std::filesystem::path target;
  try {
    target = FollowLinks(file);
  } catch (const EFileError& e) {
    return std::string(e.what());
  }
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "Cannot create folder '" + folder.string() + "': " + error.message();
  }
  RemoveStaleTemporaryFiles(target);
  try {
    WriteFileAtomically(target, Render(doc));
  } catch (const EFileError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace

// The file as the registry last read or wrote it.
struct TRegistryCache {
  TSettingsDocument Document;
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
static std::shared_ptr<const TRegistryCache> CurrentReading(
    std::shared_ptr<const TRegistryCache>& cache, const std::filesystem::path& file) {
  const TFileStamp stamp = StampOf(file);
  if (cache && cache->Trusted && cache->Stamp == stamp) return cache;
  cache.reset();  // let go of the old contents before reading the new
  TSettingsDocument doc;
  if (stamp.Exists) {
    std::vector<uint8_t> bytes;
    try {
      bytes = ReadFileBytes(file);
    } catch (const EFileError& e) {
      throw ERegistryException(e.what());
    }
    doc = ParseDocument(file, bytes);
  }
  cache = std::make_shared<const TRegistryCache>(
      TRegistryCache{std::move(doc), stamp, !stamp.Exists || OldEnough(stamp)});
  return cache;
}

static const TSettingsDocument& CurrentDocument(std::shared_ptr<const TRegistryCache>& cache,
                                                const std::filesystem::path& file) {
  return CurrentReading(cache, file)->Document;
}

// Writes doc to the file and keeps it as what the file holds; the reason on
// failure.
static std::optional<std::string> StoreDocument(std::shared_ptr<const TRegistryCache>& cache,
                                                const std::filesystem::path& file,
                                                TSettingsDocument doc) {
  cache.reset();
  if (std::optional<std::string> failure = TryStore(file, doc)) return failure;
  // Another writer could replace the file between the rename and this stat;
  // the store takes no lock against other writers in any case.
  try {
    cache =
        std::make_shared<const TRegistryCache>(TRegistryCache{std::move(doc), StampOf(file), true});
  } catch (const ERegistryException&) {
    // Unknown now: the next operation reads the file.
  }
  return std::nullopt;
}

static std::string InFile(const std::filesystem::path& file) {
  return " (settings file \"" + file.string() + "\")";
}

// The text of a string value of the key in doc; "" when there is none.
static std::string StringIn(const TSettingsDocument& doc, TRootKey root, std::string_view path,
                            std::string_view name, const std::filesystem::path& file) {
  const TSettingsValue* value = FindValue(doc, RootName(root), path, name);
  if (!value) return {};
  if (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ) {
    throw ERegistryException("Invalid data type for '" + ShownText(name) + "'" + InFile(file));
  }
  return TextOf(*value);
}

TRegistryKeyValues::TRegistryKeyValues(std::shared_ptr<const TRegistryCache> reading,
                                       std::filesystem::path file, TRootKey root, std::string path)
    : FReading(std::move(reading)),
      FFile(std::move(file)),
      FRootKey(root),
      FPath(std::move(path)) {}

bool TRegistryKeyValues::ValueExists(std::string_view name) const {
  return FindValue(FReading->Document, RootName(FRootKey), FPath, name) != nullptr;
}

std::string TRegistryKeyValues::ReadString(std::string_view name) const {
  return StringIn(FReading->Document, FRootKey, FPath, name, FFile);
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

std::optional<TRegistryKeyValues> TRegistry::ReadKey(std::string_view path) {
  const std::optional<std::string> key = NormalKeyPath(path);
  if (!key) return std::nullopt;
  std::shared_ptr<const TRegistryCache> reading = CurrentReading(FCache, FFile);
  if (!HoldsKey(reading->Document, RootName(FRootKey), *key)) return std::nullopt;
  return TRegistryKeyValues(std::move(reading), FFile, FRootKey, *key);
}

bool TRegistry::OpenKey(std::string_view path, bool canCreate) {
  const std::optional<std::string> key = NormalKeyPath(path);
  if (!key) {
    FOpenFailure = "'" + ShownText(path) + "' is not a key path";
    return false;
  }
  const TSettingsDocument& current = CurrentDocument(FCache, FFile);
  if (!HoldsKey(current, RootName(FRootKey), *key)) {
    if (!canCreate) {
      FOpenFailure = "the key '" + ShownText(*key) + "' does not exist";
      return false;
    }
    TSettingsDocument doc = current;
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

bool TRegistry::CreateKey(std::string_view path, std::initializer_list<TRegistryString> values) {
  const std::string_view firstName = values.size() == 0 ? "" : values.begin()->Name;
  const std::optional<std::string> key = NormalKeyPath(path);
  if (!key) throw WriteFailure(firstName, "'" + ShownText(path) + "' is not a key path");
  for (const TRegistryString& value : values) {
    if (HasLineBreak(value.Name))
      throw WriteFailure(value.Name, "a value name cannot hold a line break");
  }
  const TSettingsDocument& current = CurrentDocument(FCache, FFile);
  const bool missing = !HoldsKey(current, RootName(FRootKey), *key);
  if (missing) {
    TSettingsDocument doc = current;
    AddSection(doc, RootName(FRootKey), *key);
    for (const TRegistryString& value : values)
      SetString(doc, RootName(FRootKey), *key, value.Name, value.Text);
    if (std::optional<std::string> failure = StoreDocument(FCache, FFile, std::move(doc)))
      throw WriteFailure(firstName, std::move(*failure));
  }
  FCurrentPath = *key;
  FOpenFailure.clear();
  return missing;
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
  return StringIn(CurrentDocument(FCache, FFile), FRootKey, *FCurrentPath, name, FFile);
}

// The text says why, and names the file unless the reason does.
ERegistryException TRegistry::WriteFailure(std::string_view name, std::string reason) const {
  std::string text = "Failed to set data for '" + ShownText(name) + "': " + reason;
  if (reason.find(FFile.string()) == std::string::npos) text += InFile(FFile);
  return ERegistryException(text, std::move(reason));
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
  if (!FCurrentPath)
    throw WriteFailure(name, FOpenFailure.empty() ? "no key is open" : FOpenFailure);
  if (HasLineBreak(name)) throw WriteFailure(name, "a value name cannot hold a line break");
  TSettingsDocument doc = CurrentDocument(FCache, FFile);
  SetString(doc, RootName(FRootKey), *FCurrentPath, name, value);
  if (std::optional<std::string> failure = StoreDocument(FCache, FFile, std::move(doc)))
    throw WriteFailure(name, std::move(*failure));
}

}  // namespace vemlo

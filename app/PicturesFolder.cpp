#include "app/PicturesFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "framework/Files.h"

namespace vemlo {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Makes folder (and, for a fallback, its missing parents) unless it is one
// already; 0 when it is then a folder this process can write in, else the
// system's error number for why not.
int MakeWritableFolder(const std::filesystem::path& folder, bool withParents, mode_t mode) {
  if (withParents) {
    std::filesystem::path parent;
    for (const auto& part : folder.parent_path()) {
      parent /= part;
      if (::mkdir(parent.c_str(), mode) != 0 && errno != EEXIST) return errno;
    }
  }
  if (::mkdir(folder.c_str(), mode) == 0) return 0;
  const int error = errno;
  struct stat facts {};
  if (error != EEXIST || ::stat(folder.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode))
    return error;
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace

TPicturesFolderFallbacks TPicturesFolderFallbacks::FromEnvironment() {
  return {Variable("XDG_RUNTIME_DIR"), Variable("XDG_CACHE_HOME"), vemlo::HomeFolder()};
}

std::filesystem::path MakePicturesFolder(const std::filesystem::path& programFolder,
                                         const TPicturesFolderFallbacks& fallbacks) {
  struct TPlace {
    std::filesystem::path Folder;
    bool Fallback;
  };
  std::vector<TPlace> places{{programFolder / "vemlo", false}};
  const auto absolute = [](const std::string& text) {
    return !text.empty() && std::filesystem::path(text).is_absolute();
  };
  if (absolute(fallbacks.RuntimeFolder))
    places.push_back({std::filesystem::path(fallbacks.RuntimeFolder) / "vemlo-slideshow", true});
  if (absolute(fallbacks.CacheFolder))
    places.push_back({std::filesystem::path(fallbacks.CacheFolder) / "vemlo" / "pictures", true});
  else if (absolute(fallbacks.HomeFolder))
    places.push_back(
        {std::filesystem::path(fallbacks.HomeFolder) / ".cache" / "vemlo" / "pictures", true});

  // Where no place works, the first one's error tells, and the others'
  // follow it.
  std::optional<EInOutError> failure;
  for (const TPlace& place : places) {
    const int error =
        MakeWritableFolder(place.Folder, place.Fallback, place.Fallback ? 0700 : 0777);
    if (error == 0) return place.Folder;
    const EInOutError next = FolderError(error, place.Folder);
    failure =
        failure ? EInOutError(failure->ErrorCode, failure->what() + std::string("; ") + next.what())
                : next;
  }
  throw *failure;
}

}  // namespace vemlo

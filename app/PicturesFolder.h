#pragma once

// Where the slideshow writes its sixteen pictures: the folder "vemlo" beside
// the program when it can be created and written there (a build tree);
// otherwise, once installed where the user cannot write, a folder of the
// user's own: $XDG_RUNTIME_DIR/vemlo-slideshow, or, without a runtime
// folder, $XDG_CACHE_HOME/vemlo/pictures (~/.cache/vemlo/pictures).

#include <filesystem>
#include <string>

namespace vemlo {

// The places after the one beside the program, as the environment gives
// them; an empty or relative one is not used.
struct TPicturesFolderFallbacks {
  std::string RuntimeFolder;  // $XDG_RUNTIME_DIR
  std::string CacheFolder;    // $XDG_CACHE_HOME
  std::string HomeFolder;     // for ~/.cache without XDG_CACHE_HOME

  // This process's environment.
  static TPicturesFolderFallbacks FromEnvironment();
};

// The first of the places that exists as a folder or can be made one, and
// that this process can write in; the fallbacks are made for the user only
// (mode 0700). Raises EInOutError, CreateDir's for the first place followed
// by those of the others, when none works.
std::filesystem::path MakePicturesFolder(const std::filesystem::path& programFolder,
                                         const TPicturesFolderFallbacks& fallbacks);

}  // namespace vemlo

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "raster/Bitmap.h"

namespace vemlo {

// "frame-007.png": the name of a run's frame in a --frames folder.
std::string FrameFileName(int index);

// The frames of one run written into a folder all together or not at all.
// Each frame goes to a temporary file beside its name (as the codecs'
// atomic writes make them), and Commit renames them all into place; until
// then nothing in the folder changes. A folder that goes uncommitted (a
// full disk, an interruption) removes its temporaries and the folders it
// made itself, so a failed run leaves the folder as it found it, or no
// folder at all. Raises EFileError naming the file or folder that cannot be
// made or written.
class TFramesFolder {
 public:
  // Makes the folder and its missing parents.
  explicit TFramesFolder(const std::filesystem::path& folder);
  TFramesFolder(const TFramesFolder&) = delete;
  TFramesFolder& operator=(const TFramesFolder&) = delete;
  ~TFramesFolder();

  // Writes the next frame, frame-000.png first, to its temporary.
  void Add(const TBitmap& frame);
  // Puts every frame in place. (Only a rename that fails, which a full disk
  // does not make, could leave the frames before it in place.)
  void Commit();

 private:
  // Removes the temporaries and the folders made.
  void Undo();

  struct TFrame {
    std::filesystem::path Temporary, Target;
  };
  std::filesystem::path FFolder;
  std::vector<std::filesystem::path> FMade;  // the folders made, the outermost first
  std::vector<TFrame> FFrames;
  bool FCommitted = false;
};

}  // namespace vemlo

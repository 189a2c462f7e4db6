/*
 * Writes a run's frames as PNG temporaries and renames them to their final names at the end. The
 * constructor makes the folder, Add notes each frame's temporary and target, and Commit renames
 * them in that order. FFrames and FMade hold what Undo takes back if Commit did not finish.
 */
#include "tools/vemlo-render/FramesFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "codecs/FileBytes.h"
#include "codecs/PngEncoder.h"

namespace vemlo {
std::string FrameFileName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%03d.png", index);
  return name;
}

TFramesFolder::TFramesFolder(const std::filesystem::path& folder) : FFolder(folder) {
  // The missing folders, the innermost first; made the outermost first.
  std::vector<std::filesystem::path> missing;
  std::error_code error;
  // For a/b/c with only a present this collects a/b/c, then a/b. A relative path ends at an empty
  // parent, an absolute one at the root, its own parent.
  for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, error);
       p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0777) == 0) {
      // Only folders made here are recorded, so Undo leaves one that appeared meanwhile (EEXIST).
      FMade.push_back(*it);
    } else if (errno != EEXIST) {
      const int why = errno;
      // A constructor that throws runs no destructor, so Undo is called here, with errno saved
      // first because rmdir may change it.
      Undo();
      throw EFileError("Cannot make the folder '" + it->string() +
                       "': " + std::generic_category().message(why));
    }
  }
}

TFramesFolder::~TFramesFolder() {
  if (!FCommitted) Undo();
}

void TFramesFolder::Undo() {
  for (const TFrame& frame : FFrames) ::unlink(frame.Temporary.c_str());
  FFrames.clear();
  // Only when empty: whatever another program put there meanwhile stays.
  for (auto it = FMade.rbegin(); it != FMade.rend(); ++it) ::rmdir(it->c_str());
  FMade.clear();
}

void TFramesFolder::Add(const TBitmap& frame) {
  const std::filesystem::path target = FFolder / FrameFileName(int(FFrames.size()));
  std::filesystem::path temporary;
  // Flushed: a crash soon after the renames leaves no empty frames.
  if (const int error =
          WriteTemporaryBeside(target, EncodePng(frame), TFlush::BeforeRename, temporary);
      error != 0)
    throw FileWriteError(target, error);
  FFrames.push_back({temporary, target});
}

void TFramesFolder::Commit() {
  for (const TFrame& frame : FFrames)
    if (std::rename(frame.Temporary.c_str(), frame.Target.c_str()) != 0)
      throw FileWriteError(frame.Target, errno);
  // Stays false when a rename throws, so the destructor still removes the remaining temporaries.
  FCommitted = true;
}

}  // namespace vemlo

/*
 * Reserves a temporary file beside the target, then either renames it over the target or deletes
 * it.
 */
#include "media/TemporaryOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "codecs/FileBytes.h"
#include "media/MediaError.h"

namespace vemlo {
namespace {

EMediaError WriteError(const std::filesystem::path& target, int error) {
  return EMediaError("Cannot write '" + target.string() + "': " + std::strerror(error));
}

}  // namespace

TTemporaryOutput::TTemporaryOutput(const std::filesystem::path& target) : FTarget(target) {
  int fd = -1;
  if (const int error = CreateTemporaryBeside(target, FPath, fd); error != 0)
    throw WriteError(target, error);
  ::close(fd);  // the muxer opens it again by name
}

TTemporaryOutput::~TTemporaryOutput() {
  // FCommitted is set only after a successful rename, so a failed Commit still gets its temporary
  // removed here.
  if (!FCommitted) ::unlink(FPath.c_str());
}

void TTemporaryOutput::Commit() {
  // Both names lie in one folder, so the rename replaces the target in one step.
  if (std::rename(FPath.c_str(), FTarget.c_str()) != 0) throw WriteError(FTarget, errno);
  FCommitted = true;
}

}  // namespace vemlo

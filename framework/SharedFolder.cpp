#include "framework/SharedFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "framework/Files.h"

namespace vemlo {

TSharedFolder::TSharedFolder(const std::filesystem::path& folder) {
  FDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (FDescriptor < 0) throw FolderError(errno, folder);
  int result;
  do result = ::flock(FDescriptor, LOCK_SH);
  while (result != 0 && errno == EINTR);
  FLocked = result == 0;
}

TSharedFolder::~TSharedFolder() {
  ::close(FDescriptor);  // lets go of the lock
}

bool TSharedFolder::Last() {
  if (!FLocked) return true;
  // Not atomic: the shared lock goes before the exclusive one is tried, so
  // of two leavers at once at least one finds the folder free.
  return ::flock(FDescriptor, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace vemlo

#include "media/TemporaryOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "media/MediaError.h"

namespace vemlo {
namespace {

std::atomic<unsigned> Count{0};

EMediaError WriteError(const std::filesystem::path& target, int error) {
  return EMediaError("cannot write '" + target.string() + "': " + std::strerror(error));
}

}  // namespace

TTemporaryOutput::TTemporaryOutput(const std::filesystem::path& target) : FTarget(target) {
  const std::filesystem::path folder = target.parent_path();
  for (int attempt = 0;; ++attempt) {
    const std::string name = "." + target.filename().string().substr(0, 128) + "." +
                             std::to_string(::getpid()) + "." + std::to_string(Count++) + "." +
                             std::to_string(std::time(nullptr)) + ".tmp";
    FPath = folder / name;
    const int fd = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    if (errno != EEXIST || attempt == 100) throw WriteError(target, errno);
  }
}

TTemporaryOutput::~TTemporaryOutput() {
  if (!FCommitted) ::unlink(FPath.c_str());
}

void TTemporaryOutput::Commit() {
  if (std::rename(FPath.c_str(), FTarget.c_str()) != 0) throw WriteError(FTarget, errno);
  FCommitted = true;
}

}  // namespace vemlo

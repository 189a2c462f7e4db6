#include "codecs/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

namespace vemlo {
namespace {

std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

std::string Reason(int error) {
  return std::generic_category().message(error);
}

[[noreturn]] void FailRead(const std::filesystem::path& path, const std::string& why) {
  throw EFileError("Cannot read " + Quoted(path) + ": " + why);
}

// Owns one open file descriptor.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : FFd(fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const { return FFd; }

  // Closes now and reports what close said: for a file being written, the
  // last chance to hear of a failed write. Returns 0 or an errno value.
  int Close() {
    const int fd = FFd;
    FFd = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int FFd;
};

// A temporary file being written; removed again unless Keep is called.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(std::filesystem::path path) : FPath(std::move(path)) {}
  ~TTemporaryFile() {
    if (!FKept) ::unlink(FPath.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  void Keep() { FKept = true; }

 private:
  std::filesystem::path FPath;
  bool FKept = false;
};

// A name in the folder of target that no other writer uses: the target's name
// (shortened, to stay within the length a name may have) with a suffix made
// of the process id, a counter and the time.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = target.filename().string().substr(0, 128);
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld.%u.%llx.tmp", long(::getpid()), counter++,
                static_cast<unsigned long long>(now));
  return target.parent_path() / ("." + name + suffix);
}

}  // namespace

int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& made,
                          int& fd) {
  // O_EXCL: never take over a file someone else made; try another name.
  for (int attempt = 0;; ++attempt) {
    made = TemporaryNameFor(target);
    fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return 0;
    if (errno != EEXIST || attempt == 100) return errno;
  }
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  // O_NONBLOCK keeps open from waiting for a writer when path is a pipe; for
  // a regular file it changes nothing.
  TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) FailRead(path, Reason(errno));
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) FailRead(path, Reason(errno));
  if (S_ISDIR(status.st_mode)) FailRead(path, Reason(EISDIR));
  if (!S_ISREG(status.st_mode)) FailRead(path, "it is not a regular file");
  const std::string tooLarge = "it is larger than " + std::to_string(MaxFileBytes >> 20) + " MiB";
  if (uint64_t(status.st_size) > MaxFileBytes) FailRead(path, tooLarge);

  // The size is a hint only: the file may grow or shrink while it is read.
  std::vector<uint8_t> bytes(size_t(status.st_size) + 1);
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > MaxFileBytes) FailRead(path, tooLarge);
      bytes.resize(bytes.size() + bytes.size() / 2 + 4096);
    }
    const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      FailRead(path, Reason(errno));
    }
    if (got == 0) break;
    filled += size_t(got);
  }
  bytes.resize(filled);
  return bytes;
}

EFileError FileWriteError(const std::filesystem::path& path, int error) {
  return EFileError("Cannot write " + Quoted(path) + ": " + Reason(error));
}

int WriteTemporaryBeside(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         TFlush flush, std::filesystem::path& made) {
  int fd = -1;
  std::filesystem::path temporaryPath;
  if (const int error = CreateTemporaryBeside(target, temporaryPath, fd); error != 0) return error;
  TTemporaryFile temporary(temporaryPath);
  TFileDescriptor file(fd);

  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += size_t(put);
  }
  if (flush == TFlush::BeforeRename && ::fsync(file.Get()) != 0) return errno;
  if (const int error = file.Close(); error != 0) return error;
  temporary.Keep();
  made = temporaryPath;
  return 0;
}

int ReplaceFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        TFlush flush) {
  if (path.filename().empty()) return EISDIR;
  std::filesystem::path temporaryPath;
  if (const int error = WriteTemporaryBeside(path, bytes, flush, temporaryPath); error != 0)
    return error;
  TTemporaryFile temporary(temporaryPath);
  if (::rename(temporary.Path().c_str(), path.c_str()) != 0) return errno;
  temporary.Keep();
  return 0;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  // Without the flush a crash soon after the rename could leave an empty file
  // where the old one was.
  if (const int error = ReplaceFileContents(path, bytes, TFlush::BeforeRename); error != 0)
    throw FileWriteError(path, error);
}

}  // namespace vemlo

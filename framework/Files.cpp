#include "framework/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace vemlo {
namespace {

char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

std::string LowerCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), Lower);
  return s;
}

// The desktop's error code for a system error, and its text.
EInOutError InOutError(int error) {
  switch (error) {
    case ENOENT:
      return {2, "File not found"};
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return {3, "Invalid filename"};
    case EMFILE:
    case ENFILE:
      return {4, "Too many open files"};
    case EACCES:
    case EPERM:
    case EROFS:
      return {5, "File access denied"};
    default:
      return {error, "I/O error " + std::to_string(error)};
  }
}

}  // namespace

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path();
  return exe.parent_path();
}

void CreateDir(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0777) != 0) throw InOutError(errno);
}

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  const auto fail = [&](int error) {
    return EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(error));
  };
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw fail(errno);
  size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    done += size_t(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(path.c_str());  // no half-written picture stays behind
    throw fail(error);
  }
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool MatchesMask(const std::string& name, const std::string& pattern) {
  // Iterative wildcard match with one backtrack point for the last "*".
  size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::filesystem::path& folder, const std::string& mask) {
  std::vector<std::string> patterns;
  for (size_t start = 0; start <= mask.size();) {
    const size_t end = std::min(mask.find(';', start), mask.size());
    if (end > start) patterns.push_back(mask.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), last; !ec && it != last; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;  // folders and the like
    if (std::any_of(patterns.begin(), patterns.end(),
                    [&](const std::string& p) { return MatchesMask(name, p); }))
      names.push_back(name);
  }
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return LowerCase(a) < LowerCase(b);
  });
  return names;
}

}  // namespace vemlo

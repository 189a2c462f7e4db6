/*
 * Finds the folders the program works from, creates folders, writes files whole and lists the
 * files that match a mask, turning system error numbers into exceptions with readable texts.
 * WriteWholeFile first clears out what dead processes left beside its target, then hands the bytes
 * to ReplaceFileContents. That cleanup depends on the temporary names: the prefix ties a file to
 * its target and the process id in the rest tells whether its writer still runs. Nothing here
 * keeps state between calls.
 */
#include "framework/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "codecs/FileBytes.h"
#include "raster/AsciiCase.h"

namespace vemlo {
namespace {

// "." + the target's name, shortened to stay within the length a name may
// have, + ".": how ReplaceFileContents names its temporaries.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  // The cut is at 128 bytes, so targets whose names agree that far share one prefix, and cleaning
  // up for one also covers the other's leftovers.
  return "." + target.filename().string().substr(0, 128) + ".";
}

// An empty text fails, so a missing field in a name is rejected. The cast matters because the
// character class functions are undefined for negative values, which bytes above 127 may be.
bool AllOf(std::string_view text, int (*isClass)(int)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [isClass](char c) {
    return isClass(static_cast<unsigned char>(c)) != 0;
  });
}

// The process id in a temporary name's "<pid>.<count>.<time>.tmp", or 0 when
// the rest of the name is not of that shape.
pid_t TemporaryOwner(std::string_view rest) {
  if (!rest.ends_with(".tmp")) return 0;
  rest.remove_suffix(4);
  const size_t first = rest.find('.');
  // For "4711.3.5f2a.tmp" the suffix goes first, then the dots at 4 and 6 give the fields "4711",
  // "3" and "5f2a". A further dot would land in the last field and fail the hexadecimal test.
  const size_t second = first == std::string_view::npos ? first : rest.find('.', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::string_view pid = rest.substr(0, first);
  // At most nine digits keeps the number within pid_t, so std::stol cannot throw for range.
  if (!AllOf(pid, ::isdigit) || pid.size() > 9 ||
      !AllOf(rest.substr(first + 1, second - first - 1), ::isdigit) ||
      !AllOf(rest.substr(second + 1), ::isxdigit)) {
    return 0;
  }
  return pid_t(std::stol(std::string(pid)));
}

// Signal 0 delivers nothing and only asks whether the process exists. EPERM means that it does,
// but belongs to another user.
bool ProcessRuns(pid_t pid) {
  return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path();
  return exe.parent_path();
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::array<char, 4096> buffer{};
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    // pw_dir points into buffer, so the text is copied into the returned string before buffer
    // goes.
    return found->pw_dir;
  }
  return {};
}

EInOutError FolderError(int error, const std::filesystem::path& folder) {
  const auto make = [&](int code, const std::string& text) {
    return EInOutError(
        code, text + " (folder \"" + folder.string() + "\": " + std::strerror(error) + ")");
  };
  switch (error) {
    case ENOENT:
      return make(2, "File not found");
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return make(3, "Invalid filename");
    case EMFILE:
    case ENFILE:
      return make(4, "Too many open files");
    case EACCES:
    case EPERM:
    case EROFS:
      return make(5, "File access denied");
    default:
      return make(error, "I/O error " + std::to_string(error));
  }
}

void CreateDir(const std::filesystem::path& folder) {
  // A folder that already exists is an error too: EEXIST takes FolderError's default branch, with
  // the system's number as the code.
  if (::mkdir(folder.c_str(), 0777) != 0) throw FolderError(errno, folder);
}

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  const auto fail = [&](int error) {
    return EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(error));
  };
  const std::filesystem::path target(path);
  // A path that is empty or ends in a slash names no file. This is refused before the cleanup,
  // which needs a name to build its prefix from.
  if (target.filename().empty()) throw fail(EISDIR);
  RemoveStaleTemporaryFiles(target);
  // No flush: the pictures are written anew at every start, so a crash that
  // loses one costs nothing, while sixteen flushes would slow every start.
  if (const int error = ReplaceFileContents(target, bytes, TFlush::None); error != 0)
    throw fail(error);
}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  // As many links as the system itself follows in one path (MAXSYMLINKS).
  constexpr int MaxLinks = 40;
  const auto fail = [&](const std::string& why) {
    return EFileError("Cannot write '" + path.string() + "': " + why);
  };
  std::filesystem::path at = path;
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(at.c_str(), &status) != 0) {
      // Nothing at path itself: the write makes the file. Any other failure
      // the write reports in its own words.
      const int missing = errno;
      // Kept at once, since building the strings below may change errno.
      if (links == 0) return at;
      const std::string leads = "the symbolic link leads to '" + at.string() + "'";
      throw fail(missing == ENOENT ? leads + ", which does not exist"
                                   : leads + ": " + std::strerror(missing));
    }
    if (!S_ISLNK(status.st_mode)) return at;
    // links counts the links already followed, so 40 pass and a 41st raises. This also ends a
    // chain that goes round.
    if (links == MaxLinks) throw fail(std::strerror(ELOOP));
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(at, error);
    if (error) throw fail(error.message());
    // A link /etc/app/a to "../b" gives /etc/app/../b. The ".." stays for the system to resolve,
    // which is right even where a folder on the way is itself a link.
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), last; !ec && it != last;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const pid_t owner = TemporaryOwner(std::string_view(name).substr(prefix.size()));
    // Names of another shape give 0 and are left alone, as are this process's own temporaries,
    // which another thread may still be writing.
    if (owner <= 0 || ProcessRuns(owner)) continue;
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    removed += ::unlink(it->path().c_str()) == 0;
  }
  return removed;
}

bool DeleteFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool MatchesMask(const std::string& name, const std::string& pattern) {
  // Iterative wildcard match with one backtrack point for the last "*".
  size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      // On a mismatch the last star takes one more character and matching resumes behind it. With
      // "*ab" on "aab", the star first takes nothing, "b" fails against the second "a", then the
      // star takes one "a" and "ab" fits.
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
    // For the last pattern find gives npos, which min turns into the mask's length; start then
    // passes the end and the loop stops. Empty patterns are dropped, so an empty mask lists
    // nothing.
    const size_t end = std::min(mask.find(';', start), mask.size());
    if (end > start) patterns.push_back(mask.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), last; !ec && it != last;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden
    std::error_code typeError;
    // A symbolic link to a regular file counts as one; a file whose type cannot be read is
    // skipped.
    if (!it->is_regular_file(typeError)) continue;  // folders and the like
    if (std::any_of(patterns.begin(), patterns.end(),
                    [&](const std::string& p) { return MatchesMask(name, p); }))
      names.push_back(name);
  }
  // Names that differ only in case compare equal and keep the order in which the folder gave them.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return AsciiLowered(a) < AsciiLowered(b);
  });
  return names;
}

}  // namespace vemlo

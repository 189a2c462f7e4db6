#include "app/PictureCaption.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace vemlo {
namespace {

// An EXIF segment is at most 64 KiB and comes before the picture's data;
// other segments may come first.
constexpr size_t HeadBytes = 256 * 1024;

struct TFileDescriptor {
  int Fd;
  ~TFileDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Only a regular file is read: a pipe put in a picture's place would wait.
std::vector<uint8_t> FileHead(const std::filesystem::path& path) {
  const TFileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  struct stat facts {};
  if (file.Fd < 0 || ::fstat(file.Fd, &facts) != 0 || !S_ISREG(facts.st_mode)) return {};
  std::vector<uint8_t> head(HeadBytes);
  size_t filled = 0;
  while (filled < head.size()) {
    const ssize_t n = ::read(file.Fd, head.data() + filled, head.size() - filled);
    if (n <= 0) break;
    filled += size_t(n);
  }
  head.resize(filled);
  return head;
}

}  // namespace

std::string DateTakenText(const TDateTaken& date) {
  static const char* const Months[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
  char text[64];
  std::snprintf(text, sizeof text, "%d %s %d, %02d:%02d", date.Day, Months[date.Month - 1],
                date.Year, date.Hour, date.Minute);
  return text;
}

std::string PictureCaption(const std::filesystem::path& path) {
  std::string caption = path.filename().string();
  if (const auto date = JpegExifDateTaken(FileHead(path)))
    caption += " \u2014 " + DateTakenText(*date);
  return caption;
}

}  // namespace vemlo

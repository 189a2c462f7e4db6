// ReadFileBytes, WriteFileAtomically, and WriteBmp and WritePng on disk.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "codecs/BmpDecoder.h"
#include "codecs/BmpEncoder.h"
#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"
#include "codecs/PngDecoder.h"
#include "codecs/PngEncoder.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;
using test::TTempDir;

// Gives the message of an ECodecError, or "" when action throws nothing. Other exception types
// pass through and fail the calling test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
    return "";
  } catch (const ECodecError& e) {
    return e.what();
  }
}

// A linear congruential generator whose arithmetic wraps modulo 2^32, so a seed gives the same
// bytes on each run. The top byte is taken because the low bits of such a generator repeat after
// short periods.
std::vector<uint8_t> Bytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  for (auto& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    b = uint8_t(seed >> 24);
  }
  return bytes;
}

const std::vector<uint8_t> OldContent = {'o', 'l', 'd'};

// Uses three generated bytes per pixel, in row order, with a fixed seed.
TBitmap NoiseBitmap(int width, int height) {
  const std::vector<uint8_t> bytes = Bytes(size_t(width) * size_t(height) * 3, 7);
  TBitmap bitmap(width, height);
  for (int i = 0; i < width * height; ++i) {
    bitmap.Pixels()[i] = PixelFromRGB(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
  }
  return bitmap;
}

// --- Reading ----------------------------------------------------------------

TEST(ReadFileBytesTest, ReadsExactContents) {
  TTempDir dir;
  for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{100000}}) {
    const std::vector<uint8_t> bytes = Bytes(size, uint32_t(size));
    test::WriteTestFile(dir / "f", bytes);
    EXPECT_EQ(ReadFileBytes(dir / "f"), bytes) << size;
  }
}

struct TReadFailure {
  const char* Name;
  std::function<fs::path(const TTempDir&)> Make;  // returns the path to read
  const char* Reason;
};

// gtest finds this by argument-dependent lookup and shows the case's name instead of a dump of the
// struct's bytes.
void PrintTo(const TReadFailure& f, std::ostream* os) {
  *os << f.Name;
}

class ReadFailureTest : public testing::TestWithParam<TReadFailure> {};

TEST_P(ReadFailureTest, NamesPathAndReason) {
  TTempDir dir;
  const fs::path path = GetParam().Make(dir);
  const auto start = std::chrono::steady_clock::now();
  const std::string error = ErrorOf([&] { ReadFileBytes(path); });
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Compares the whole message, so both the path and the wording of the reason are pinned.
  EXPECT_EQ(error, "Cannot read '" + path.string() + "': " + GetParam().Reason);
}

// The reasons for missing paths, folders and paths through a file are the system's own errno
// texts. Those for the pipe and the oversized file are worded by the reader.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFailureTest,
    testing::Values(TReadFailure{"Missing", [](const TTempDir& d) { return d / "missing.jpg"; },
                                 "No such file or directory"},
                    TReadFailure{"MissingFolder",
                                 [](const TTempDir& d) { return d / "no" / "x.bmp"; },
                                 "No such file or directory"},
                    TReadFailure{"Folder",
                                 [](const TTempDir& d) {
                                   fs::create_directory(d / "x.bmp");
                                   return d / "x.bmp";
                                 },
                                 "Is a directory"},
                    TReadFailure{"ThroughAFile",
                                 [](const TTempDir& d) {
                                   // f is a regular file, so looking up a name beneath it fails
                                   // with ENOTDIR rather than ENOENT.
                                   test::WriteTestFile(d / "f", OldContent);
                                   return d / "f" / "x.bmp";
                                 },
                                 "Not a directory"},
                    // A pipe nobody writes to: must not wait for a writer.
                    TReadFailure{"Pipe",
                                 [](const TTempDir& d) {
                                   // The lambda returns a path, and gtest's ASSERT macros need a
                                   // function returning void, so a failed mkfifo is recorded
                                   // without leaving the lambda.
                                   if (::mkfifo((d / "x.jpg").c_str(), 0600) != 0)
                                     ADD_FAILURE() << "mkfifo";
                                   return d / "x.jpg";
                                 },
                                 "it is not a regular file"},
                    TReadFailure{"TooLarge",
                                 [](const TTempDir& d) {
                                   // Sparse: takes no disk space.
                                   test::WriteTestFile(d / "big.bmp", {});
                                   // One byte past the limit, which tests the boundary itself and
                                   // not just some huge size.
                                   fs::resize_file(d / "big.bmp", MaxFileBytes + 1);
                                   return d / "big.bmp";
                                 },
                                 "it is larger than 1024 MiB"}));

// --- Writing ----------------------------------------------------------------

TEST(WriteFileAtomicallyTest, CreatesAndReplacesLeavingNothingElse) {
  TTempDir dir;
  const fs::path target = dir / "out.bin";
  // The second content is shorter than the first, so overwriting in place without truncation would
  // leave old bytes behind and show up. The empty write after it covers the same risk at size 0.
  const std::vector<uint8_t> first = Bytes(5000, 1), second = Bytes(70, 2);
  WriteFileAtomically(target, first);
  EXPECT_EQ(test::ReadTestFile(target), first);
  WriteFileAtomically(target, second);
  EXPECT_EQ(test::ReadTestFile(target), second);
  WriteFileAtomically(target, {});
  EXPECT_EQ(test::ReadTestFile(target), std::vector<uint8_t>{});
  // A temporary file left by one of the three writes would appear in this listing.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.bin"});
}

TEST(WriteFileAtomicallyTest, NewFileGetsTheUmasksPermissions) {
  TTempDir dir;
  // The umask belongs to the whole process, so it is put back straight after the write, before an
  // assertion can leave the test. With 027 a new file gets 0666 & ~027 = 0640; a temporary kept at
  // the 0600 that mkstemp gives would fail here.
  const mode_t old = ::umask(027);
  WriteFileAtomically(dir / "f", OldContent);
  ::umask(old);
  struct stat status {};
  ASSERT_EQ(::stat((dir / "f").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(WriteFileAtomicallyTest, LongNameStillWorks) {
  TTempDir dir;
  // File names are commonly limited to 255 bytes, so a temporary named by adding more than five
  // characters to this one could not be created.
  const fs::path target = dir / std::string(250, 'n');
  WriteFileAtomically(target, OldContent);
  EXPECT_EQ(test::ReadTestFile(target), OldContent);
  EXPECT_EQ(dir.Names().size(), 1u);
}

// Every failure below must leave the folder as it was: the old file intact
// and no temporary file.
void ExpectFolderUnchanged(const TTempDir& dir, const std::vector<std::string>& names,
                           const fs::path& target) {
  // target is a file that held OldContent before the attempt. It need not be the path that was
  // written to: the missing folder test passes a bystander.
  EXPECT_EQ(dir.Names(), names);
  EXPECT_EQ(test::ReadTestFile(target), OldContent);
}

TEST(WriteFileAtomicallyTest, MissingFolder) {
  TTempDir dir;
  test::WriteTestFile(dir / "keep", OldContent);
  const fs::path target = dir / "missing" / "out.png";
  // The plain writer and both picture writers must report the same text for the same cause. The
  // lambdas hold target by reference and run within its lifetime.
  for (const auto& write : std::vector<std::function<void()>>{
           [&] { WriteFileAtomically(target, OldContent); },
           [&] { WritePng(test::MakeBitmap(test::Quad), target); },
           [&] { WriteBmp(test::MakeBitmap(test::Quad), target); }}) {
    EXPECT_EQ(ErrorOf(write), "Cannot write '" + target.string() + "': No such file or directory");
    ExpectFolderUnchanged(dir, {"keep"}, dir / "keep");
  }
}

TEST(WriteFileAtomicallyTest, PathNamingAFolderWithTrailingSlash) {
  TTempDir dir;
  // With the trailing slash the path has no file name part, so there is nothing to rename a
  // temporary to. The error must name the path as given, slash included.
  const fs::path target = dir.Path() / "sub/";
  fs::create_directory(target);
  EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(target, OldContent); }),
            "Cannot write '" + target.string() + "': Is a directory");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"sub"});
}

// The temporary is written in full, then the rename fails.
TEST(WriteFileAtomicallyTest, TargetIsAFolder) {
  TTempDir dir;
  // The inner folder makes out.bmp non-empty, and its survival shows that the target was not
  // cleared to make room for the file.
  fs::create_directories(dir / "out.bmp" / "inside");
  const std::string error =
      ErrorOf([&] { WriteBmp(test::MakeBitmap(test::Quad), dir / "out.bmp"); });
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // system's reason open.
  EXPECT_EQ(error.rfind("Cannot write '" + (dir / "out.bmp").string() + "': ", 0), 0u) << error;
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.bmp"});
  EXPECT_TRUE(fs::is_directory(dir / "out.bmp" / "inside"));
}

// Holds a file size limit (which binds root too) for a scope, with the
// signal that goes with exceeding it ignored so that write fails with EFBIG.
class TFileSizeLimit {
 public:
  // Lowers the soft limit alone. The hard limit stays, which lets the destructor raise the soft
  // one again without privileges.
  explicit TFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    // Set before the limit drops: the default action of SIGXFSZ ends the process, so no write may
    // meet the limit while that action is in force.
    FOldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = FOld;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undoes the constructor in reverse order, so the signal stays ignored until the old limit is
  // back.
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    ::signal(SIGXFSZ, FOldHandler);
  }

 private:
  rlimit FOld{};
  sighandler_t FOldHandler;
};

TEST(WriteFileAtomicallyTest, FailedWriteLeavesTargetIntact) {
  TTempDir dir;
  for (const char* name : {"out.bmp", "out.png"}) {
    const fs::path target = dir / name;
    test::WriteTestFile(target, OldContent);
  }
  // Noise does not compress: about 5 KB either way, far past the limit.
  const TBitmap big = NoiseBitmap(40, 40);
  // Declared outside the block so that the checks run after the limit is lifted. The limit binds
  // each regular file the process writes, including a log that gtest's output may be redirected
  // to.
  std::string bmpError, pngError;
  {
    // A write that crosses the limit first stores the bytes up to 64 and reports a short count;
    // the next one fails with EFBIG. The writer therefore has to carry on after a short write to
    // reach the error expected below.
    const TFileSizeLimit limit(64);
    bmpError = ErrorOf([&] { WriteBmp(big, dir / "out.bmp"); });
    pngError = ErrorOf([&] { WritePng(big, dir / "out.png"); });
  }
  EXPECT_EQ(bmpError, "Cannot write '" + (dir / "out.bmp").string() + "': File too large");
  EXPECT_EQ(pngError, "Cannot write '" + (dir / "out.png").string() + "': File too large");
  EXPECT_EQ(test::ReadTestFile(dir / "out.bmp"), OldContent);
  EXPECT_EQ(test::ReadTestFile(dir / "out.png"), OldContent);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"out.bmp", "out.png"}));
}

// Runs check in a child process that cannot write where root could: as root
// it first becomes user and group 65534 (nobody). Returns the child's text
// on failure, "" on success.
std::string RunUnprivileged(const std::function<std::string()>& check) {
  // Carries the child's result text back, since memory is not shared after fork.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string result;
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. A run that is not root skips this and keeps its own user.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      result = "cannot drop privileges";
    } else {
      result = check();
    }
    // The pipe carries the text and the exit code tells whether there was one. _exit skips the
    // exit handlers and stdio buffers copied from the parent, which would otherwise run or be
    // flushed twice.
    if (!result.empty()) {
      (void)!::write(pipeFds[1], result.data(), result.size());
    }
    ::_exit(result.empty() ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string output;
  char buffer[256];
  // read reports the end once no write end is open, which is why the parent closed its own copy
  // first. Reading before waitpid matters too: a child blocked on a full pipe would never exit.
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, size_t(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal counts as a failure even if it sent no text.
  if (!WIFEXITED(status)) return "child did not exit normally";
  // Covers a child that failed but whose message did not get through, so that "" keeps meaning
  // success.
  if (WEXITSTATUS(status) != 0 && output.empty()) return "child failed";
  return output;
}

TEST(WriteFileAtomicallyTest, FolderNotWritable) {
  TTempDir dir;
  const fs::path folder = dir / "readonly";
  fs::create_directory(folder);
  const fs::path target = folder / "out.bmp";
  test::WriteTestFile(target, OldContent);
  // The child may run as another user, who needs search permission on the outer folder to reach
  // the target at all.
  fs::permissions(dir.Path(), fs::perms(0755));
  fs::permissions(target, fs::perms(0644));
  // Comes last, because the target had to be created while the folder could still be written to.
  // Creating or renaming an entry needs write permission on the folder, whatever the mode of the
  // file.
  fs::permissions(folder, fs::perms(0555));

  // Findings come back as text because a gtest failure recorded in the child would be lost with
  // its process.
  const std::string failure = RunUnprivileged([&]() -> std::string {
    const std::string expected = "Cannot write '" + target.string() + "': Permission denied";
    const std::string bmp = ErrorOf([&] { WriteBmp(test::MakeBitmap(test::Quad), target); });
    if (bmp != expected) return "WriteBmp: " + bmp;
    const std::string png = ErrorOf([&] { WritePng(test::MakeBitmap(test::Quad), target); });
    if (png != expected) return "WritePng: " + png;
    return "";
  });
  EXPECT_EQ(failure, "");
  EXPECT_EQ(test::ReadTestFile(target), OldContent);
  // Names lists the top folder without descending, so the subfolder is read directly to look for a
  // leftover temporary.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"out.bmp"});
}

// --- The picture writers ----------------------------------------------------

TEST(PictureWriterTest, WrittenFilesDecodeToTheBitmap) {
  TTempDir dir;
  const TBitmap ramp = test::MakeBitmap(test::Ramp);
  WritePng(ramp, dir / "ramp.png");
  WriteBmp(ramp, dir / "ramp.bmp");
  EXPECT_TRUE(test::SamePixels(DecodePng(test::ReadTestFile(dir / "ramp.png")), ramp));
  EXPECT_TRUE(test::SamePixels(DecodeBmp(test::ReadTestFile(dir / "ramp.bmp")), ramp));
  // The file must hold exactly the encoder's bytes, with nothing added or lost on the way to disk.
  EXPECT_EQ(test::ReadTestFile(dir / "ramp.bmp"), EncodeBmp(ramp));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ramp.bmp", "ramp.png"}));
}

TEST(PictureWriterTest, EmptyBitmap) {
  TTempDir dir;
  test::WriteTestFile(dir / "old.png", OldContent);
  // PNG cannot hold it: a clear error, and the old file stays.
  EXPECT_EQ(
      ErrorOf([&] { WritePng(TBitmap(0, 0), dir / "old.png"); }),
      "Cannot write '" + (dir / "old.png").string() + "': a PNG file cannot hold a 0 x 0 picture");
  EXPECT_EQ(test::ReadTestFile(dir / "old.png"), OldContent);
  // BMP can.
  WriteBmp(TBitmap(0, 0), dir / "empty.bmp");
  // An empty picture must survive the round trip with both sides 0, not merely be written without
  // an error.
  const TBitmap back = DecodeBmp(test::ReadTestFile(dir / "empty.bmp"));
  EXPECT_EQ(back.Width(), 0);
  EXPECT_EQ(back.Height(), 0);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"empty.bmp", "old.png"}));
}

}  // namespace
}  // namespace vemlo

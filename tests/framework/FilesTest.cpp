// Files and folders: whole-file writes that replace whatever stood at the
// path, errors that name the path, and the temporary files of killed writes.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "codecs/FileBytes.h"
#include "framework/Files.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vemlo-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Entries(const fs::path& where) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(where))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
};

const std::vector<uint8_t> Picture = {0xFF, 0xD8, 'p', 'i', 'c', 0xFF, 0xD9};

TEST_F(Files, AWholeFileWriteReplacesWhatStoodThereAndNothingElse) {
  // Outside the folder: what a link points at must stay as it is.
  const fs::path outside = folder / "outside";
  fs::create_directory(outside);
  std::ofstream(outside / "precious.txt") << "keep me";
  const fs::path pictures = folder / "pictures";
  fs::create_directory(pictures);

  struct TCase {
    const char* What;
    std::function<void(const fs::path&)> Place;
  };
  const TCase cases[] = {
      {"nothing", [](const fs::path&) {}},
      {"an older file",
       [](const fs::path& p) { std::ofstream(p) << "an older and longer picture"; }},
      {"a link to a file outside",
       [&](const fs::path& p) { fs::create_symlink(outside / "precious.txt", p); }},
      {"a link to nowhere",
       [&](const fs::path& p) { fs::create_symlink(outside / "missing.jpg", p); }},
      // Opening a FIFO to write waits for a reader, for ever.
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path path = pictures / "01.jpg";
    fs::remove(path);
    c.Place(path);
    WriteWholeFile(path.string(), Picture);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_EQ(Contents(path), std::string(Picture.begin(), Picture.end()));
    EXPECT_EQ(Entries(pictures), std::vector<std::string>{"01.jpg"});  // no temporary left
  }
  EXPECT_EQ(Contents(outside / "precious.txt"), "keep me");
  EXPECT_EQ(Entries(outside), std::vector<std::string>{"precious.txt"});
}

TEST_F(Files, AFailedWriteNamesThePathAndLeavesNothingBehind) {
  fs::create_directory(folder / "taken.jpg");
  struct TCase {
    fs::path Path;
    std::string Reason;
  };
  const TCase cases[] = {
      {folder / "missing" / "01.jpg", "No such file or directory"},
      {folder / "taken.jpg", "Is a directory"},
  };
  for (const TCase& c : cases) {
    try {
      WriteWholeFile(c.Path.string(), Picture);
      ADD_FAILURE() << "wrote " << c.Path;
    } catch (const EFCreateError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Cannot create file \"" + c.Path.string() + "\". " + c.Reason);
    }
  }
  EXPECT_TRUE(fs::is_directory(folder / "taken.jpg"));
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"taken.jpg"});
}

TEST_F(Files, FolderErrorsKeepTheirTextAndAddThePathAndTheSystemsReason) {
  std::ofstream(folder / "file") << "x";
  fs::create_directory(folder / "there");
  struct TCase {
    fs::path Folder;
    int Code;
    std::string Text;
    int Error;  // what mkdir says
  };
  const TCase cases[] = {
      {folder / "missing" / "vemlo", 2, "File not found", ENOENT},
      {folder / "file" / "vemlo", 3, "Invalid filename", ENOTDIR},
      {folder / "there", EEXIST, "I/O error " + std::to_string(EEXIST), EEXIST},
  };
  for (const TCase& c : cases) {
    try {
      CreateDir(c.Folder);
      ADD_FAILURE() << "made " << c.Folder;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, c.Code);
      EXPECT_EQ(std::string(e.what()),
                c.Text + " (folder \"" + c.Folder.string() + "\": " + std::strerror(c.Error) + ")");
    }
  }
}

// Runs write in a child process whose file size limit kills it (SIGXFSZ)
// once the temporary file exists: a write interrupted before its rename.
void KillWriteHalfWay(const std::function<void()>& write) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit small{4, 4}, noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    ::setrlimit(RLIMIT_FSIZE, &small);
    write();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
}

TEST_F(Files, TemporaryFilesOfKilledWritesAreRemovedThoseOfRunningOnesStay) {
  const fs::path target = folder / "01.jpg";
  KillWriteHalfWay([&] { WriteWholeFile(target.string(), Picture); });
  KillWriteHalfWay([&] { WriteFileAtomically(target, Picture); });
  ASSERT_EQ(Entries(folder).size(), 2u);
  const std::string running = ".01.jpg." + std::to_string(::getpid()) + ".3.9f.tmp";
  const std::vector<std::string> stay = {
      running,
      ".01.jpg.1.2.tmp",    // not of the shape
      ".01.jpg.x.1.2.tmp",  // no process id
      ".02.jpg.1.1.1.tmp",  // another file's
      ".01.jpg.notes",      // the user's own
  };
  for (const std::string& name : stay) std::ofstream(folder / name) << "x";

  EXPECT_EQ(RemoveStaleTemporaryFiles(target), 2);
  EXPECT_EQ(Entries(folder), [&] {
    std::vector<std::string> sorted = stay;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }());
  // The next write cleans up by itself.
  KillWriteHalfWay([&] { WriteWholeFile(target.string(), Picture); });
  WriteWholeFile(target.string(), Picture);
  EXPECT_EQ(Entries(folder).size(), stay.size() + 1);
}

// The folder as the slideshow lists it: regular files whose names match one
// of the mask's patterns in any case, without dot files and folders, sorted
// with ASCII letters folded to lower case ("_" sorts before "a", as it does
// before "A" in no byte order).
TEST_F(Files, ListingMatchesAndSortsWithoutCaseAndLeavesOutDotFilesAndFolders) {
  for (const char* name : {"b.JPG", "A.jpg", "c.Bmp", "Z.JpEg", "d.jpeg", "_under.jpg", "notes.txt",
                           ".hidden.jpg", ".jpg"})
    std::ofstream(folder / name) << name;
  fs::create_directory(folder / "folder.jpg");
  struct TCase {
    std::string Mask;
    std::vector<std::string> Names;
  };
  const TCase cases[] = {
      {"*.jpg;*.jpeg;*.bmp", {"_under.jpg", "A.jpg", "b.JPG", "c.Bmp", "d.jpeg", "Z.JpEg"}},
      {"*.JPG", {"_under.jpg", "A.jpg", "b.JPG"}},
      {"?.bMP;;", {"c.Bmp"}},
      {"*", {"_under.jpg", "A.jpg", "b.JPG", "c.Bmp", "d.jpeg", "notes.txt", "Z.JpEg"}},
      {"", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ListFiles(folder, c.Mask), c.Names) << c.Mask;
  EXPECT_EQ(ListFiles(folder / "missing", "*"), std::vector<std::string>{});
}

}  // namespace
}  // namespace vemlo

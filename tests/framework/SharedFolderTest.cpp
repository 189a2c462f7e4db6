// A folder shared by several processes: the last to leave is told so.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "framework/Files.h"
#include "framework/SharedFolder.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("vemlo-shared-folder-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Whether another process could take a share now, without waiting.
  bool ShareFree() const {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return free;
  }

  fs::path folder;
};

TEST_F(SharedFolder, OnlyTheLastToLeaveIsToldSo) {
  TSharedFolder first(folder);
  {
    TSharedFolder second(folder);
    EXPECT_FALSE(first.Last());  // second still holds a share
    EXPECT_TRUE(second.Last());
    // The last holds the folder alone until it goes: a newcomer waits.
    EXPECT_FALSE(ShareFree());
  }
  EXPECT_TRUE(ShareFree());
}

TEST_F(SharedFolder, AShareEndsWithItsProcess) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TSharedFolder share(folder);
    ::_exit(0);  // no destructor: the system lets go of the lock
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  TSharedFolder alone(folder);
  EXPECT_TRUE(alone.Last());
}

TEST_F(SharedFolder, AFolderThatCannotBeOpenedIsAnError) {
  EXPECT_THROW(TSharedFolder(folder / "missing"), EInOutError);
}

}  // namespace
}  // namespace vemlo

// The slideshow's life as a process, headless: the seconds setting as the
// timer's wait, a second start that ends without a window, and termination
// signals that close the slideshow as a key does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/SharedFolder.h"
#include "framework/SingleInstance.h"
#include "tests/app/SlideshowFixture.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// No message box comes in any of these.
class Lifecycle : public test::Slideshow {
 protected:
  void TearDown() override {
    EXPECT_EQ(boxes, std::vector<std::string>{});
    Slideshow::TearDown();
  }
};

TEST_F(Lifecycle, SecondsBecomeTheTimersIntervalUpToTheLongestWait) {
  const std::pair<std::string, uint32_t> cases[] = {
      {"0", 0},  // never fires
      {"8", 8000},
      {"2147483", 2147483000},
      {"2147484", TTimer::MaxWait},
      {"115964117", TTimer::MaxWait},  // times 1000 in 32 bits: 8 ms
      {"-1", TTimer::MaxWait},
      {"-2", TTimer::MaxWait},
      {"-2147483648", TTimer::MaxWait},
  };
  for (const auto& [seconds, interval] : cases) {
    WriteSettings(seconds);
    Start();
    EXPECT_EQ(form->Timer1->Interval(), interval) << seconds;
    app.reset();
  }
}

TEST_F(Lifecycle, ASecondStartBringsTheFirstForwardAndEndsWithoutAWindow) {
  std::atomic<int> restores{0};
  TSingleInstance first(Title(), [&] { ++restores; });
  ASSERT_TRUE(first.Listening());
  Start();
  app->Run();  // returns at once: the quit request was waiting
  EXPECT_EQ(restores, 1);
  EXPECT_EQ(form->Window(), nullptr);
  EXPECT_FALSE(form->Timer1->Enabled());  // FormShow did not run
}

TEST_F(Lifecycle, ATerminationSignalClosesTheSlideshowAndDeletesItsPictures) {
  const auto saved = std::signal(SIGTERM, SIG_DFL);
  Start();
  form->Show();
  ASSERT_TRUE(fs::exists(form->PicturePath(1)));
  ASSERT_EQ(std::raise(SIGTERM), 0);
  ASSERT_TRUE(RunUntilTerminated());
  for (int n = 1; n <= 16; ++n) EXPECT_FALSE(fs::exists(form->PicturePath(n))) << n;
  app.reset();
  std::signal(SIGTERM, saved);
}

TEST_F(Lifecycle, PicturesAnotherSlideshowStillSharesStayWhenOneCloses) {
  Start();
  form->Show();
  const fs::path folder = form->WrittenPicturesFolder();
  ASSERT_EQ(folder, root / "program" / "vemlo");
  {
    // Another slideshow showing the same folder.
    TSharedFolder other(folder);
    form->Close();
    for (int n = 1; n <= 16; ++n) EXPECT_TRUE(fs::exists(form->PicturePath(n))) << n;
  }
  // With the other gone, the next to close is the last.
  app.reset();
  Start();
  form->Show();
  form->Close();
  for (int n = 1; n <= 16; ++n) EXPECT_FALSE(fs::exists(form->PicturePath(n))) << n;
}

TEST_F(Lifecycle, PicturesGoToTheRuntimeFolderWhenNoneCanBeMadeBesideTheProgram) {
  // A file where the program's folder would be: nothing can be made in it.
  fs::remove_all(root / "program");
  std::ofstream(root / "program") << "not a folder";
  fs::create_directories(root / "runtime");
  setup.Fallbacks.RuntimeFolder = (root / "runtime").string();
  Start();
  form->Show();
  const fs::path folder = root / "runtime" / "vemlo-slideshow";
  EXPECT_EQ(form->WrittenPicturesFolder(), folder);
  EXPECT_EQ(form->PictureNames().size(), 16u);
  EXPECT_EQ(form->CurrentName(), "01.jpg");
  form->Close();
  for (int n = 1; n <= 16; ++n) EXPECT_FALSE(fs::exists(form->PicturePath(n))) << n;
}

}  // namespace
}  // namespace vemlo

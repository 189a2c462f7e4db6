// The slideshow's life as a process, headless: the seconds setting as the
// timer's wait, a second start that ends without a window, and termination
// signals that close the slideshow as a key does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/EmbeddedPictures.h"
#include "app/Unit1.h"
#include "framework/Application.h"
#include "framework/SharedFolder.h"
#include "framework/SingleInstance.h"
#include "framework/TickCount.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    root = fs::temp_directory_path() /
           ("vemlo-lifecycle-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "program");
    setup = {root / "program", {}, root / "settings.reg", EmbeddedPictures(), {}, true};
  }
  void TearDown() override {
    app.reset();
    fs::remove_all(root);
  }

  std::string Title() const { return "vemlo-lifecycle-test-" + std::to_string(::getpid()); }
  // Creates the application and the main window (its FormCreate runs).
  void Start() {
    app = std::make_unique<TApplication>();
    app->SetTitle(Title());
    app->OnMessageBox = [](const std::string& text, const std::string&, TApplication::TBoxKind) {
      ADD_FAILURE() << text;
    };
    form = app->CreateForm<TForm1>(setup);
  }
  void WriteSeconds(const std::string& seconds) {
    std::ofstream(setup.SettingsFile) << "Windows Registry Editor Version 5.00\r\n\r\n"
                                      << "[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n"
                                      << "\"reg_Showpause\"=\"" << seconds << "\"\r\n"
                                      << "\"reg_photodir\"=\"c:\\\\\"\r\n"
                                      << "\"reg_phototarget\"=\"1\"\r\n";
  }
  bool RunUntilTerminated() {
    const uint32_t start = GetTickCount();
    while (!app->Terminated())
      if (GetTickCount() - start > 5000)
        return false;
      else
        app->HandleMessage(true, 5);
    return true;
  }

  fs::path root;
  TSlideshowSetup setup;
  std::unique_ptr<TApplication> app;
  TForm1* form = nullptr;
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
    WriteSeconds(seconds);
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

#pragma once

// The slideshow's main window in a folder of its own, headless (SDL's dummy
// video driver): its program folder, settings file and message boxes, and a
// way to run its loop until it ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/EmbeddedPictures.h"
#include "app/Unit1.h"
#include "codecs/BmpEncoder.h"
#include "effects/Random.h"
#include "framework/Application.h"
#include "framework/TickCount.h"
#include "tests/support/Pictures.h"

namespace vemlo::test {

namespace fs = std::filesystem;

class Slideshow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RandomSeed = 0;
    // The process id and the test name keep tests that run side by side out of each other's
    // folders. remove_all clears what an earlier process with the same id may have left.
    root = fs::temp_directory_path() /
           ("vemlo-app-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "program");
    setup = {root / "program", {}, root / "settings.reg", EmbeddedPictures(), {}, true};
  }
  void TearDown() override {
    app.reset();
    fs::remove_all(root);
  }

  // The application's title, which also names the running slideshow.
  static std::string Title() { return "vemlo-test-" + std::to_string(::getpid()); }
  // Creates the application and the main window (its FormCreate runs).
  TForm1* Start() {
    app = std::make_unique<TApplication>();
    app->SetTitle(Title());
    app->OnMessageBox = [this](const std::string& text, const std::string& caption,
                               TApplication::TBoxKind) {
      boxes.push_back(caption + ": " + text);
      boxTexts.push_back(text);
    };
    form = app->CreateForm<TForm1>(setup);
    return form;
  }
  // Handles messages until the application ends; false after 5 s without.
  bool RunUntilTerminated() {
    const uint32_t start = GetTickCount();
    while (!app->Terminated())
      if (GetTickCount() - start > 5000)
        return false;
      else
        app->HandleMessage(true, 5);
    return true;
  }
  void WriteSettings(const std::string& showpause, const std::string& phototarget = "1") {
    std::ofstream(setup.SettingsFile) << "Windows Registry Editor Version 5.00\r\n\r\n"
                                      << "[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n"
                                      << "\"reg_Showpause\"=\"" << showpause << "\"\r\n"
                                      << "\"reg_photodir\"=\"c:\\\\\"\r\n"
                                      << "\"reg_phototarget\"=\"" << phototarget << "\"\r\n";
  }
  void WritePicture(const fs::path& path, int tag) { WriteBmp(CoordinatePicture(8, 6, tag), path); }
  fs::path Pictures() const { return root / "program" / "vemlo"; }

  fs::path root;
  TSlideshowSetup setup;
  std::unique_ptr<TApplication> app;
  TForm1* form = nullptr;
  std::vector<std::string> boxes;     // caption: text
  std::vector<std::string> boxTexts;  // the same, their texts alone
};

}  // namespace vemlo::test

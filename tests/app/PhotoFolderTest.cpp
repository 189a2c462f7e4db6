// The slideshow run with options: a folder of the user's own, pictures
// fitted to the screen, another pause; and the next picture read ahead.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "codecs/PngEncoder.h"
#include "framework/Screen.h"
#include "tests/app/SlideshowFixture.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

class PhotoFolder : public test::Slideshow {
 protected:
  // The names, sizes and times of a folder's entries.
  static std::vector<std::string> Fingerprint(const fs::path& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      entries.push_back(entry.path().string() + " " +
                        std::to_string(entry.is_regular_file() ? entry.file_size() : 0) + " " +
                        std::to_string(entry.last_write_time().time_since_epoch().count()));
    std::sort(entries.begin(), entries.end());
    return entries;
  }
  fs::path MakePhotos() {
    const fs::path photos = root / "photos";
    fs::create_directories(photos);
    WritePicture(photos / "a.bmp", 1);
    WritePicture(photos / "b.bmp", 2);
    std::ofstream(photos / "notes.txt") << "mine";
    return photos;
  }
  void WaitForReadAhead() {
    while (form->ReadAhead().Loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

TEST_F(PhotoFolder, TheUsersFolderIsShownAndNeverWrittenTo) {
  const fs::path photos = MakePhotos();
  const auto before = Fingerprint(photos);
  setup.Options.Folder = photos;
  Start();
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(form->PictureNames(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
  EXPECT_EQ(form->CurrentName(), "a.bmp");
  form->Show();
  form->Timer1Timer(form);
  EXPECT_EQ(form->CurrentName(), "b.bmp");
  form->Close();
  EXPECT_EQ(Fingerprint(photos), before);
  EXPECT_FALSE(fs::exists(Pictures()));  // the sixteen went nowhere
}

TEST_F(PhotoFolder, AFolderWithoutPicturesGetsTheWarning) {
  for (const fs::path& folder : {root / "missing", root / "empty"}) {
    if (folder.filename() == "empty") fs::create_directories(folder);
    setup.Options.Folder = folder;
    boxes.clear();
    Start();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Warning: " + folder.string() +
                                               "\n\rdoes not contain any supported image file"}));
    EXPECT_TRUE(form->PictureNames().empty());
    EXPECT_FALSE(fs::exists(Pictures()));
    app.reset();
  }
}

TEST_F(PhotoFolder, AnIntervalForTheRunLeavesTheStoredSettingAlone) {
  WriteSettings("abc");  // would fail to convert if it were read
  const auto settings = [&] {
    std::ifstream in(setup.SettingsFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = settings();
  setup.Options.IntervalMs = 2500;
  Start();
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(form->Timer1->Interval(), 2500u);
  EXPECT_EQ(settings(), before);
}

TEST_F(PhotoFolder, FittedPicturesFillTheScreenCentredOverBlack) {
  const fs::path photos = root / "wide";
  fs::create_directories(photos);
  // 4:1, green left and blue right, on a screen of another aspect.
  TBitmap wide(40, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x)
      wide.At(x, y) = x < 20 ? PixelFromRGB(0, 255, 0) : PixelFromRGB(0, 0, 255);
  WritePng(wide, photos / "wide.png");
  setup.Options.Folder = photos;
  setup.Options.Fit = true;
  Start();
  const TRect screen = ScreenRect();
  const int w = screen.Width(), h = screen.Height();
  ASSERT_GT(h, 0);
  auto& view = *form->TransitionView1;
  EXPECT_EQ(view.BoundsRect(), (TRect{0, 0, w, h}));
  EXPECT_FALSE(view.AutoSize());
  ASSERT_EQ(view.Picture().Width(), w);
  ASSERT_EQ(view.Picture().Height(), h);
  const TBitmap shown = view.Picture().Graphic()->ToBitmap();
  const int band = w / 4, top = (h - band) / 2;
  EXPECT_EQ(shown.At(w / 2, 0), 0u);      // black above...
  EXPECT_EQ(shown.At(w / 2, h - 1), 0u);  // ...and below
  EXPECT_EQ(shown.At(0, top + 1), PixelFromRGB(0, 255, 0));
  EXPECT_EQ(shown.At(w - 1, top + band - 2), PixelFromRGB(0, 0, 255));
  EXPECT_EQ(shown.At(w / 2 - 1, h / 2), PixelFromRGB(0, 255, 0));
  EXPECT_EQ(shown.At(w / 2 + 1, h / 2), PixelFromRGB(0, 0, 255));
}

TEST_F(PhotoFolder, TheNextPictureIsReadDuringThePause) {
  const fs::path photos = MakePhotos();
  WritePicture(photos / "c.bmp", 3);
  setup.Options.Folder = photos;
  Start();
  form->Show();  // shows a.bmp and reads b.bmp ahead
  WaitForReadAhead();
  EXPECT_EQ(form->ReadAhead().Name(), (photos / "b.bmp").string());
  fs::remove(photos / "b.bmp");  // too late: it has been read
  form->Timer1Timer(form);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(form->CurrentName(), "b.bmp");
  EXPECT_EQ(form->TransitionView1->Picture().Width(), 8);
  // A picture that fails while read ahead fails at its own tick.
  WaitForReadAhead();
  EXPECT_EQ(form->ReadAhead().Name(), (photos / "c.bmp").string());
  form->Timer1Timer(form);
  EXPECT_EQ(form->CurrentName(), "c.bmp");
  WaitForReadAhead();
  app->Guarded([&] { form->Timer1Timer(form); });  // a.bmp, read ahead
  EXPECT_EQ(form->CurrentName(), "a.bmp");
  WaitForReadAhead();
  app->Guarded([&] { form->Timer1Timer(form); });  // b.bmp is gone now
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(form->CurrentName(), "");
}

// Read on the read-ahead thread or not, a file that turned into a pipe or a
// folder, or went, after the listing is reported once and passed over, and
// reading never waits on the pipe.
TEST_F(PhotoFolder, PicturesThatChangeUnderTheShowAreReportedOnceAndPassedOver) {
  const fs::path photos = MakePhotos();
  for (const char* name : {"c.bmp", "d.bmp", "e.bmp"}) WritePicture(photos / name, 3);
  setup.Options.Folder = photos;
  Start();
  fs::remove(photos / "b.bmp");
  ASSERT_EQ(::mkfifo((photos / "b.bmp").c_str(), 0666), 0);
  fs::remove(photos / "c.bmp");
  fs::create_directory(photos / "c.bmp");
  fs::remove(photos / "d.bmp");
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) {
    app->Guarded([&] { form->Timer1Timer(form); });
    shown.push_back(form->CurrentName());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"", "", "", "e.bmp", "a.bmp", "e.bmp"}));
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_NE(boxes[0].find("b.bmp"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[1].find("c.bmp"), std::string::npos) << boxes[1];
  EXPECT_NE(boxes[2].find("d.bmp"), std::string::npos) << boxes[2];
}

TEST_F(PhotoFolder, ATickThatComesWhileTheNextPictureLoadsWaitsForIt) {
  const fs::path photos = MakePhotos();
  // Large enough to take a while to read and decode.
  WriteBmp(test::CoordinatePicture(6000, 4000, 3), photos / "b.bmp");
  setup.Options.Folder = photos;
  setup.Options.Fit = true;
  Start();
  form->Show();  // shows a.bmp and starts reading b.bmp
  ASSERT_TRUE(form->ReadAhead().Loading());
  form->Timer1->OnTimer(form->Timer1.get());
  EXPECT_EQ(form->CurrentName(), "a.bmp");  // the window is not held meanwhile
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (form->CurrentName() == "a.bmp" && std::chrono::steady_clock::now() < deadline)
    app->HandleMessage(true, 10);
  EXPECT_EQ(form->CurrentName(), "b.bmp");  // the tick came once the picture was ready
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(PhotoFolder, APictureReadAheadForTheWindowsOldSizeIsFittedToItsNewOne) {
  // As a screensaver's window, which another program may resize at any
  // time: here between the read-ahead and the tick that shows its picture.
  setup.Options.Folder = MakePhotos();
  setup.FitToWindow = true;
  Start();
  form->Show();  // shows a.bmp and reads b.bmp fitted to the window
  WaitForReadAhead();
  ASSERT_EQ(form->ReadAhead().Name(), (*setup.Options.Folder / "b.bmp").string());
  const int width = form->ClientWidth() / 2 + 7, height = form->ClientHeight() / 3 + 5;
  form->SetBounds(0, 0, width, height);  // as the window's new size comes in
  form->OnResize(form);
  form->Timer1Timer(form);
  EXPECT_EQ(form->CurrentName(), "b.bmp");
  const TPicture& picture = form->TransitionView1->Picture();
  EXPECT_EQ(picture.Width(), width);
  EXPECT_EQ(picture.Height(), height);
  EXPECT_EQ(form->TransitionView1->Width(), width);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace vemlo

// The slideshow driven by the keyboard (--keys), headless: keys posted to
// the window and taken by the message loop, as the real ones are.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "codecs/BmpEncoder.h"
#include "framework/Application.h"
#include "tests/app/SlideshowFixture.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

constexpr TPixel Red = PixelFromRGB(255, 0, 0), Green = PixelFromRGB(0, 255, 0),
                 Blue = PixelFromRGB(0, 0, 255);

class SlideshowKeys : public test::Slideshow {
 protected:
  void SetUp() override {
    Slideshow::SetUp();
    fs::create_directories(root / "photos");
    WriteBmp(test::FilledPicture(8, 6, Red), root / "photos" / "a.bmp");
    WriteBmp(test::FilledPicture(8, 6, Green), root / "photos" / "b.bmp");
    WriteBmp(test::FilledPicture(8, 6, Blue), root / "photos" / "c.bmp");
    setup.Options.Folder = root / "photos";
    setup.Options.Keys = true;
    setup.ReadAhead = false;
  }
  void Show() {
    Start();
    form->OnClose = [this](TObject*, TCloseAction&) { ++closes; };
    // Each run waits for the test to move it: a key always meets a run in
    // progress, and where it ends is the test's to say.
    form->TransitionView1->SetManual(true);
    form->Show();
  }
  // A key pressed (or repeated, as a held key does) and taken by the loop.
  void Key(TWParam key, bool repeat = false) {
    PostMessage(form->Handle(), WM_KEYDOWN, key, 1 | (repeat ? TLParam(1) << 30 : 0));
    PostMessage(form->Handle(), WM_KEYUP, key, 1 | TLParam(3) << 30);
    app->ProcessMessages();
  }
  void Mouse(uint32_t msg, int x, int y) {
    PostMessage(form->TransitionView1->Handle(), msg, 0, MakeLParam(x, y));
    app->ProcessMessages();
  }
  // Ends the run in progress where it ends on its own: at 100, or at 0
  // when it runs backwards.
  void FinishRun() {
    TTransitionView& view = *form->TransitionView1;
    if (view.Running()) view.SetProgress(view.Reverse() ? 0 : 100);
    view.StopTransition();
  }
  TPixel Shown() const { return form->TransitionView1->Frame().At(0, 0) & 0xFFFFFF; }

  int closes = 0;
};

TEST_F(SlideshowKeys, TheKeyMapWalksThePicturesBothWaysAndPauses) {
  Show();
  ASSERT_EQ(form->CurrentName(), "a.bmp");
  FinishRun();
  ASSERT_EQ(Shown(), Red);
  const struct {
    const char* what;
    TWParam key;
    std::string name;  // the picture loaded
    bool reverse;      // its run goes backwards
    TPixel shown;      // what the run ends on
    bool paused;
  } steps[] = {
      {"Right", VK_RIGHT, "b.bmp", false, Green, false},
      {"Down", VK_DOWN, "c.bmp", false, Blue, false},
      {"Page Down, round to the first", VK_NEXT, "a.bmp", false, Red, false},
      {"Left, round to the last", VK_LEFT, "c.bmp", true, Blue, false},
      {"Up", VK_UP, "b.bmp", true, Green, false},
      {"Page Up", VK_PRIOR, "a.bmp", true, Red, false},
      {"space pauses", VK_SPACE, "a.bmp", true, Red, true},
      {"Right while paused", VK_RIGHT, "b.bmp", false, Green, true},
      {"space goes on", VK_SPACE, "b.bmp", false, Green, false},
      {"a key of no use", 'X', "b.bmp", false, Green, false},
      {"Enter", VK_RETURN, "b.bmp", false, Green, false},
  };
  for (const auto& s : steps) {
    Key(s.key);
    EXPECT_EQ(form->CurrentName(), s.name) << s.what;
    EXPECT_EQ(form->TransitionView1->Reverse(), s.reverse) << s.what;
    EXPECT_EQ(form->Paused(), s.paused) << s.what;
    EXPECT_EQ(form->Timer1->Enabled(), !s.paused) << s.what;
    FinishRun();
    EXPECT_EQ(Shown(), s.shown) << s.what;
    EXPECT_EQ(closes, 0) << s.what;
  }
}

TEST_F(SlideshowKeys, PausingAndGoingOnShowAShortNote) {
  Show();
  EXPECT_EQ(form->TransitionView1->Note(), "");
  Key(VK_SPACE);
  EXPECT_EQ(form->TransitionView1->Note(), "Paused");
  EXPECT_TRUE(form->NoteTimer->Enabled());
  EXPECT_EQ(form->NoteTimer->Interval(), TForm1::NoteMs);
  form->NoteTimer->OnTimer(form->NoteTimer.get());  // as when the time is up
  EXPECT_EQ(form->TransitionView1->Note(), "");
  EXPECT_FALSE(form->NoteTimer->Enabled());
  Key(VK_SPACE);
  EXPECT_EQ(form->TransitionView1->Note(), "Playing");
  // A held space bar toggles once.
  Key(VK_SPACE, true);
  EXPECT_FALSE(form->Paused());
}

TEST_F(SlideshowKeys, AKeyDuringARunStartsTheNextAtOnceButAHeldKeyWaitsForTheRun) {
  Show();
  ASSERT_TRUE(form->TransitionView1->Running());
  Key(VK_RIGHT);  // the first run is stopped, the next starts
  EXPECT_EQ(form->CurrentName(), "b.bmp");
  EXPECT_TRUE(form->TransitionView1->Running());
  Key(VK_RIGHT, true);  // held: this run is still going
  EXPECT_EQ(form->CurrentName(), "b.bmp");
  FinishRun();
  Key(VK_RIGHT, true);  // held, and the run has ended
  EXPECT_EQ(form->CurrentName(), "c.bmp");
  Key(VK_LEFT, true);
  EXPECT_EQ(form->CurrentName(), "c.bmp");
  Key(VK_LEFT);
  EXPECT_EQ(form->CurrentName(), "b.bmp");
}

TEST_F(SlideshowKeys, EscapeAndQClose) {
  for (const TWParam key : {VK_ESCAPE, TWParam('Q')}) {
    Show();
    Key(key);
    EXPECT_EQ(closes, 1) << key;
    app.reset();
    closes = 0;
  }
}

TEST_F(SlideshowKeys, TheMouseDoesNothing) {
  Show();
  Mouse(WM_MOUSEMOVE, 0, 0);
  for (const uint32_t msg : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_LBUTTONUP,
                             WM_MOUSEWHEEL, WM_LBUTTONDBLCLK})
    Mouse(msg, 3, 3);
  Mouse(WM_MOUSEMOVE, 4000, 4000);
  PostMessage(form->Handle(), WM_SYSKEYDOWN, VK_RIGHT, 1);
  app->ProcessMessages();
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(form->CurrentName(), "a.bmp");
  EXPECT_FALSE(app->Terminated());
}

TEST_F(SlideshowKeys, TheTimerGoesRoundTheListInItsOrder) {
  // With keys the order is the list's: no picture is passed over for having
  // just been shown, as the plain show does with two pictures.
  fs::remove(root / "photos" / "c.bmp");
  Show();
  std::vector<std::string> shown = {form->CurrentName()};
  for (int i = 0; i < 5; ++i) {
    form->Timer1Timer(form);
    shown.push_back(form->CurrentName());
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"a.bmp", "b.bmp", "a.bmp", "b.bmp", "a.bmp", "b.bmp"}));
}

TEST_F(SlideshowKeys, ShuffledPreviousGoesBackThroughTheOrderShown) {
  for (const char* name : {"d.bmp", "e.bmp", "f.bmp"})
    WriteBmp(test::FilledPicture(8, 6, Red), root / "photos" / name);
  setup.Options.Shuffle = true;
  setup.Options.Seed = 11;
  Show();
  std::vector<std::string> forward = {form->CurrentName()};
  for (int i = 0; i < 14; ++i) {
    Key(VK_RIGHT);
    forward.push_back(form->CurrentName());
  }
  // Six pictures, every one of them in each pass of six, no two alike in a
  // row.
  for (size_t pass = 0; pass + 6 <= forward.size(); pass += 6) {
    std::vector<std::string> names(forward.begin() + long(pass), forward.begin() + long(pass + 6));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "f.bmp"}));
  }
  for (size_t i = 1; i < forward.size(); ++i) EXPECT_NE(forward[i], forward[i - 1]) << i;
  // Back to the first, and no further.
  for (size_t i = forward.size() - 1; i-- > 0;) {
    Key(VK_LEFT);
    EXPECT_EQ(form->CurrentName(), forward[i]) << i;
  }
  Key(VK_LEFT);
  EXPECT_EQ(form->CurrentName(), forward[0]);
  // Forward again through the same order.
  for (size_t i = 1; i < 4; ++i) {
    Key(VK_RIGHT);
    EXPECT_EQ(form->CurrentName(), forward[i]) << i;
  }
  // The same seed, the same show.
  app.reset();
  Show();
  std::vector<std::string> again = {form->CurrentName()};
  for (int i = 0; i < 14; ++i) {
    Key(VK_RIGHT);
    again.push_back(form->CurrentName());
  }
  EXPECT_EQ(again, forward);
}

TEST_F(SlideshowKeys, ShuffledNeverShowsThePictureShownAgainOnceOneHasFailed) {
  // A failed picture between two showings of the same one, where one pass
  // meets the next, left them in a row.
  std::ofstream(root / "photos" / "c.bmp") << "damaged";
  setup.Options.Shuffle = true;
  std::vector<uint64_t> repeating;
  for (uint64_t seed = 0; seed < 40; ++seed) {
    setup.Options.Seed = seed;
    Show();
    std::vector<std::string> shown;
    if (!form->CurrentName().empty()) shown.push_back(form->CurrentName());
    for (int i = 0; i < 30; ++i) {
      Key(VK_RIGHT);
      if (!form->CurrentName().empty()) shown.push_back(form->CurrentName());
    }
    EXPECT_GE(shown.size(), 20u) << seed;
    for (size_t i = 1; i < shown.size(); ++i)
      if (shown[i] == shown[i - 1]) {
        repeating.push_back(seed);
        break;
      }
    app.reset();
  }
  EXPECT_EQ(repeating, std::vector<uint64_t>{}) << repeating.size() << " of 40 seeds repeat";
}

}  // namespace
}  // namespace vemlo

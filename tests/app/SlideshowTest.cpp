// The slideshow's main window, headless: start-up, the picture cycle, the
// settings, the pictures folder, and closing on input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/EmbeddedPictures.h"
#include "app/Unit1.h"
#include "codecs/BmpEncoder.h"
#include "effects/Random.h"
#include "framework/Application.h"
#include "tests/app/SlideshowFixture.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

using test::Slideshow;

// Drives the main window through its life without a screen: Start creates the form and runs its
// start-up, Timer1Timer called by hand stands in for a timer tick, and Close removes the sixteen
// pictures again. The tests watch what the form leaves behind: files, the current name, the view's
// style and the message boxes the fixture records. Settings and options have to be in place before
// Start, because the form is created from them. RandomSeed is shared with the program, so setting
// it to 0 makes the run of styles repeatable.
TEST_F(Slideshow, FirstRunWritesTheSettingsAndTheSixteenPictures) {
  Start();
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  std::ifstream in(setup.SettingsFile);
  std::stringstream settings;
  settings << in.rdbuf();
  EXPECT_NE(settings.str().find("\"reg_Showpause\"=\"8\""), std::string::npos) << settings.str();
  // The setting counts seconds and the timer milliseconds, so the default 8 becomes 8000.
  EXPECT_EQ(form->Timer1->Interval(), 8000u);
  for (int n = 1; n <= 16; ++n) EXPECT_TRUE(fs::exists(form->PicturePath(n))) << n;
  EXPECT_EQ(form->PictureNames().size(), 16u);
  EXPECT_EQ(form->PictureNames().front(), "01.jpg");
  EXPECT_EQ(form->CurrentName(), "01.jpg");
  EXPECT_EQ(form->TransitionView1->Picture().Width(), 774);
  EXPECT_EQ(PictureIndex, 1);
}

TEST_F(Slideshow, LaterRunsReadTheStoredInterval) {
  // A leading blank is allowed and $ marks hex: " 12" gives 12000 ms and $A, which is 10, gives
  // 10000. Zero is kept as an interval of 0.
  const std::pair<std::string, uint32_t> cases[] = {{" 12", 12000}, {"$A", 10000}, {"0", 0}};
  for (const auto& [stored, interval] : cases) {
    WriteSettings(stored);
    Start();
    EXPECT_TRUE(boxes.empty()) << stored;
    EXPECT_EQ(form->Timer1->Interval(), interval) << stored;
    // Ends this run before the next Start, which would otherwise build the new application while
    // the old one still existed.
    app.reset();
  }
}

TEST_F(Slideshow, ASettingThatIsNoNumberStopsStartUpWithItsError) {
  for (const auto& [showpause, phototarget, error] :
       {std::tuple{"8s", "1", "'8s' is not a valid integer value (setting \"reg_showpause\""},
        std::tuple{"", "1", "'' is not a valid integer value (setting \"reg_showpause\""},
        std::tuple{"8", "abc",
                   "'abc' is not a valid integer value (setting \"reg_phototarget\""}}) {
    WriteSettings(showpause, phototarget);
    boxes.clear();
    Start();
    ASSERT_EQ(boxes.size(), 1u);
    // The conversion's text, then the setting and the file it is in.
    EXPECT_EQ(boxes[0],
              app->Title() + ": " + error + " in \"" + setup.SettingsFile.string() + "\")");
    EXPECT_FALSE(fs::exists(Pictures() / "01.jpg"));  // the later steps did not run
    form->Show();
    EXPECT_FALSE(form->Timer1->Enabled());  // black until input closes it
    app.reset();
  }
}

TEST_F(Slideshow, TheBoxShowsASettingsNulAndCutsAHugeSettingShort) {
  // The box gets a C string: a NUL would end it, a megabyte would fill it.
  const std::pair<std::string, std::string> cases[] = {
      {std::string("8\0s", 3), "8\\0s"},
      {std::string(1 << 20, '9'), std::string(64, '9') + "\u2026 (1048576 bytes)"}};
  // The NUL appears as a backslash and a zero. Of the 1048576 nines (2 to the 20th) the box keeps
  // 64, then an ellipsis and the full length.
  for (const auto& [stored, shown] : cases) {
    WriteSettings(stored);
    boxes.clear();
    Start();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], app->Title() + ": '" + shown +
                            "' is not a valid integer value (setting \"reg_showpause\" in \"" +
                            setup.SettingsFile.string() + "\")");
    app.reset();
  }
}

TEST_F(Slideshow, TheFirstFiveTicksPickTheirStylesFromTheSharedGenerator) {
  Start();
  form->Show();
  EXPECT_EQ(form->TransitionView1->Style(), 51);
  std::vector<int> styles;
  // Each tick draws its style from the generator, which the fixture set to 0, so one draw more or
  // less since then would shift the numbers expected below.
  for (int i = 0; i < 5; ++i) {
    form->Timer1Timer(form);
    styles.push_back(form->TransitionView1->Style());
  }
  EXPECT_EQ(styles, (std::vector<int>{1, 5, 130, 31, 41}));
}

TEST_F(Slideshow, AListOfStylesIsDrawnFromAndTheRunTakesItsStepAndDelay) {
  const std::vector<TShowStyle> list = {3, 118, 7};
  setup.Options.Styles = list;
  setup.Options.Step = 10;
  setup.Options.DelayMs = 0;
  Start();
  form->Show();
  EXPECT_EQ(form->TransitionView1->Step(), 10u);
  EXPECT_EQ(form->TransitionView1->Delay(), 0u);
  std::vector<int> styles;
  for (int i = 0; i < 12; ++i) {
    form->Timer1Timer(form);
    styles.push_back(form->TransitionView1->Style());
  }
  // Each tick takes one number of the shared generator, as an index into
  // the list, where without a list it takes one for a style of the 150.
  RandomSeed = 0;
  std::vector<int> expected;
  // Replays the twelve draws from the same seed. A draw in Start or Show, or a second one in a
  // tick, would put the two lists out of step.
  for (int i = 0; i < 12; ++i) expected.push_back(list[size_t(RandomInt(int(list.size())))]);
  EXPECT_EQ(styles, expected);
  for (const TShowStyle style : list)
    EXPECT_NE(std::find(styles.begin(), styles.end(), style), styles.end()) << style;
}

TEST_F(Slideshow, TwoPicturesAlternateByTheNameLastStarted) {
  Start();
  fs::create_directories(root / "two");
  WritePicture(root / "two" / "A.bmp", 1);
  WritePicture(root / "two" / "b.BMP", 2);
  form->LoadPictureList((root / "two").string());
  form->LoadNextPicture();
  std::vector<std::string> shown = {form->CurrentName()};
  for (int i = 0; i < 9; ++i) {
    form->Timer1Timer(form);
    shown.push_back(form->CurrentName());
  }
  // Not a strict alternation: from the third name on, each picture comes twice in a row.
  EXPECT_EQ(shown, (std::vector<std::string>{"A.bmp", "b.BMP", "A.bmp", "A.bmp", "b.BMP", "b.BMP",
                                             "A.bmp", "A.bmp", "b.BMP", "b.BMP"}));
}

TEST_F(Slideshow, OnePictureIsLoadedAgainEveryTick) {
  Start();
  fs::create_directories(root / "one");
  WritePicture(root / "one" / "only.bmp", 1);
  form->LoadPictureList((root / "one").string());
  for (int i = 0; i < 3; ++i) {
    form->Timer1Timer(form);
    EXPECT_EQ(form->CurrentName(), "only.bmp");
  }
}

TEST_F(Slideshow, AnEmptyFolderIsReportedAndChangesNothing) {
  Start();
  fs::create_directories(root / "empty");
  std::ofstream(root / "empty" / "notes.txt") << "x";
  boxes.clear();
  form->LoadPictureList((root / "empty").string());
  EXPECT_EQ(boxes, (std::vector<std::string>{"Warning: " + (root / "empty").string() +
                                             "\n\rdoes not contain any supported image file"}));
  // The list from start-up survives: a folder without pictures does not replace it.
  EXPECT_EQ(form->PictureNames().size(), 16u);
}

TEST_F(Slideshow, ADamagedPictureIsReportedOnceAndThenSkipped) {
  Start();
  fs::create_directories(root / "mixed");
  std::ofstream(root / "mixed" / "a.jpg") << "not a picture";
  WritePicture(root / "mixed" / "b.bmp", 1);
  WritePicture(root / "mixed" / "c.bmp", 2);
  form->LoadPictureList((root / "mixed").string());
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) {
    app->Guarded([&] { form->Timer1Timer(form); });  // as the timer's error box would
    shown.push_back(form->CurrentName());
  }
  EXPECT_EQ(boxes.size(), 1u);
  // Tick 1 fails on a.jpg and leaves no current name. Tick 4 comes round past c.bmp and would meet
  // a.jpg again, but goes straight to b.bmp, which is why there is only one box.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "b.bmp", "c.bmp", "b.bmp", "c.bmp", "b.bmp"}));
}

TEST_F(Slideshow, ClosingDeletesExactlyTheSixteenFiles) {
  fs::create_directories(Pictures());
  // Lies in the same folder and joins the picture list, yet is not among the files the form wrote,
  // so closing has to leave it.
  std::ofstream(Pictures() / "17.jpg") << "the user's own";
  Start();
  EXPECT_EQ(form->PictureNames().size(), 17u);
  form->Close();
  for (int n = 1; n <= 16; ++n) EXPECT_FALSE(fs::exists(form->PicturePath(n))) << n;
  EXPECT_TRUE(fs::exists(Pictures() / "17.jpg"));
  EXPECT_TRUE(fs::is_directory(Pictures()));
  form->Close();  // again: nothing left to delete, nothing fails
}

TEST_F(Slideshow, StartUpErrorsOfThePicturesStep) {
  struct TCase {
    std::string name;
    // Runs just before its case's Start. The cases share setup and the folders on disk, so a case
    // has to undo what earlier ones left in its way, and their order matters.
    std::function<void()> arrange;
    std::string error;
  };
  const TCase cases[] = {
      {"missing program folder", [&] { setup.ProgramFolder = root / "nowhere"; },
       "File not found (folder \"" + (root / "nowhere" / "vemlo").string() +
           "\": No such file or directory)"},
      {"program folder under a file",
       [&] {
         std::ofstream(root / "file") << "x";
         setup.ProgramFolder = root / "file" / "program";
       },
       "Invalid filename (folder \"" + (root / "file" / "program" / "vemlo").string() +
           "\": Not a directory)"},
      {"picture path taken by a folder",
       [&] {
         // The two cases before this one moved the program folder; it goes back to the one
         // Pictures() lies in.
         setup.ProgramFolder = root / "program";
         fs::create_directories(Pictures() / "01.jpg");
       },
       "Cannot create file \"" + (Pictures() / "01.jpg").string() + "\". Is a directory"},
      {"missing resource",
       [&] {
         // Clears the folder named 01.jpg left by the case before, which would stop start-up
         // first.
         fs::remove_all(Pictures());
         setup.Resources = EmbeddedPictures().first(15);
       },
       "Resource SRC16 not found"},
  };
  for (const TCase& c : cases) {
    c.arrange();
    boxes.clear();
    Start();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0], app->Title() + ": " + c.error) << c.name;
    app.reset();
  }
}

// Counts how often input closes the form. OnClose is replaced, once the form exists, by a handler
// that adds one and then calls the form's own FormClose, so closing keeps its usual effects. Send
// hands messages straight to the input filter, with no queue between.
class SlideshowInput : public Slideshow {
 protected:
  void SetUp() override {
    Slideshow::SetUp();
    Start();
    form->Show();
    form->OnClose = [this](TObject* sender, TCloseAction& action) {
      ++closes;
      form->FormClose(sender, action);
    };
  }
  void Send(THandle window, uint32_t msg, TLParam lParam = 0) {
    TMessage m{window, msg, 0, lParam, 0, 0};
    bool handled = false;
    form->FilterInputMessage(m, handled);
    // The filter only looks at input: handled stays false even when the message closes the form,
    // so the message is not swallowed.
    EXPECT_FALSE(handled);
  }
  int closes = 0;
};

TEST_F(SlideshowInput, KeysAndButtonDownsClose) {
  for (uint32_t msg : {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_LBUTTONDOWN,
                       WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    const int before = closes;
    Send(form->Handle(), msg);
    EXPECT_EQ(closes, before + 1) << msg;
  }
  for (uint32_t msg :
       {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, WM_MOUSEWHEEL, WM_LBUTTONDBLCLK, WM_TIMER}) {
    Send(form->Handle(), msg);
  }
  // Still the seven from the first loop: releases, the wheel, double clicks and the timer add
  // nothing.
  EXPECT_EQ(closes, 7);
}

TEST_F(SlideshowInput, MovementsCloseFromFiveHundredAndOnePixelsOfTheFirstPosition) {
  Send(form->Handle(), WM_MOUSEMOVE, MakeLParam(600, 700));  // where the pointer rests
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(MouseRefX, 600);
  EXPECT_EQ(MouseRefY, 700);
  // Distance is measured from the first position, not the last: these two moves lie 1000 pixels
  // apart on each axis, yet each is exactly 500 from (600, 700), which does not close.
  Send(form->Handle(), WM_MOUSEMOVE, MakeLParam(1100, 200));  // 500 on both axes
  Send(form->Handle(), WM_MOUSEMOVE, MakeLParam(100, 1200));
  EXPECT_EQ(closes, 0);
  // 1101 - 600 is 501, one past the limit, and one axis is enough; the next move does the same on
  // the other axis with 700 - 199.
  Send(form->Handle(), WM_MOUSEMOVE, MakeLParam(1101, 700));
  EXPECT_EQ(closes, 1);
  Send(form->Handle(), WM_MOUSEMOVE, MakeLParam(600, 199));
  EXPECT_EQ(closes, 2);
  // Over the view the position is the view's own; it is measured in the
  // window's coordinates: (424, 604) in the view is (600, 700).
  Send(form->TransitionView1->Handle(), WM_MOUSEMOVE, MakeLParam(424, 604));
  // The view's corner lies at (176, 96) in the window: 424 + 176 = 600 and 604 + 96 = 700, so the
  // pointer has not moved.
  EXPECT_EQ(closes, 2);
  // A negative coordinate reads as 65535, far from anything.
  Send(form->TransitionView1->Handle(), WM_MOUSEMOVE, MakeLParam(-1, 604));
  EXPECT_EQ(closes, 3);
}

}  // namespace
}  // namespace vemlo

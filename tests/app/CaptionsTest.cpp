// Captions and notes: the band they are drawn on, the caption's text, and
// that a transition's frames never show them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/PictureCaption.h"
#include "app/TextBand.h"
#include "app/Unit1.h"
#include "codecs/BmpEncoder.h"
#include "codecs/JpegEncoder.h"
#include "framework/Application.h"
#include "tests/app/SlideshowFixture.h"
#include "tests/support/ExifBytes.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// Checks the caption band first alone on a plain bitmap, then in a running slideshow with captions
// on and off. The pictures whose pixels are looked at are filled with one colour, so a pixel that
// differs from it can only come from the band or its text, and the tallies count such pixels
// inside and outside a rectangle. The pixel tests on the slideshow write their pictures, call
// Start and Show, and let messages run before they look, because the caption is painted only after
// the run has ended.
constexpr TPixel White = PixelFromRGB(255, 255, 255), Black = PixelFromRGB(0, 0, 0);

int Brightness(TPixel p) {
  return (PixelRed(p) + PixelGreen(p) + PixelBlue(p)) / 3;
}

// Pixels of picture inside r that differ from background, and the darkest
// and brightest of them.
struct TTally {
  // An empty rectangle leaves the starting values, 255 and 0, so a test that expects a Darkest
  // below 128 fails on an empty band instead of passing.
  int Changed = 0, Darkest = 255, Brightest = 0;
};
TTally Tally(const TBitmap& picture, const TRect& r, TPixel background) {
  TTally t;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      // The top byte is no part of the colour and is masked off, or equal colours could count as
      // changed.
      const TPixel p = picture.At(x, y) & 0xFFFFFF;
      t.Darkest = std::min(t.Darkest, Brightness(p));
      t.Brightest = std::max(t.Brightest, Brightness(p));
      if (p != background) ++t.Changed;
    }
  return t;
}
// Pixels outside r that differ from background.
int ChangedOutside(const TBitmap& picture, const TRect& r, TPixel background) {
  int changed = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if ((x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) &&
          (picture.At(x, y) & 0xFFFFFF) != background)
        ++changed;
  return changed;
}

TEST(TextBand, DarkensItsCornerAndWritesWhiteTextLegibleOnLightAndDark) {
  TTextBand band;
  // Each colour makes one check strict: on black the darkness check would pass with no band at
  // all, and on white the brightness check could pass from background left undarkened.
  for (const TPixel background : {White, Black}) {
    for (const TBandCorner corner : {TBandCorner::LowerLeft, TBandCorner::UpperLeft}) {
      TBitmap picture = test::FilledPicture(640, 480, background);
      // 480 / 40 gives 12, so the limits below are a band 13 to 35 high, more than 36 wide and
      // ending left of 320.
      const int height = TTextBand::TextHeightFor(480);
      const TRect r = band.Place("IMG_2041.jpg", height, picture.BoundsRect(), corner);
      ASSERT_FALSE(IsRectEmpty(r));
      // In the corner, a little way from its edges, and about the text's size.
      EXPECT_GT(r.Left, 0);
      EXPECT_LT(r.Left, 640 / 10);
      if (corner == TBandCorner::LowerLeft) {
        EXPECT_LT(r.Bottom, 480);
        EXPECT_GT(r.Bottom, 480 - 480 / 10);
      } else {
        EXPECT_GT(r.Top, 0);
        EXPECT_LT(r.Top, 480 / 10);
      }
      EXPECT_GT(r.Height(), height);
      EXPECT_LT(r.Height(), 3 * height);
      EXPECT_GT(r.Width(), 3 * height);  // twelve characters
      EXPECT_LT(r.Right, 640 / 2);
      band.Draw(picture, r, "IMG_2041.jpg", height);
      const TTally inside = Tally(picture, r, background);
      EXPECT_LT(inside.Darkest, 128) << "the band is dark";
      EXPECT_GT(inside.Brightest, 200) << "the text is light";
      EXPECT_GT(inside.Changed, 0);
      EXPECT_EQ(ChangedOutside(picture, r, background), 0);
    }
  }
}

TEST(TextBand, TheTextIsAFortiethOfTheScreenAndNoLessThanTwelvePixels) {
  // 2160 / 40 is 54 and 1080 / 40 is 27; 400 / 40 would be 10 and is raised to 12, as is 0.
  const std::pair<int, int> cases[] = {{2160, 54}, {1080, 27}, {480, 12}, {400, 12}, {0, 12}};
  for (const auto& [screen, text] : cases) EXPECT_EQ(TTextBand::TextHeightFor(screen), text);
  TTextBand band;
  EXPECT_TRUE(IsRectEmpty(band.Place("", 20, {0, 0, 100, 100}, TBandCorner::LowerLeft)));
}

class SlideshowCaptions : public test::Slideshow {
 protected:
  // Leaves the show unstarted, so that a test can still write pictures and change options before
  // it calls Start.
  void SetUp() override {
    Slideshow::SetUp();
    fs::create_directories(root / "photos");
    setup.Options.Folder = root / "photos";
    setup.Options.Captions = true;
    setup.ReadAhead = false;
  }
  void WaitForTheRun() {
    // The rounds are bounded so that a run that never ends fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 2000 && form->TransitionView1->Running(); ++i) app->HandleMessage(true, 5);
    ASSERT_FALSE(form->TransitionView1->Running());
    app->ProcessMessages();  // the paint that brings the caption
  }
};

TEST_F(SlideshowCaptions, TheCaptionIsTheNameAndTheDateTaken) {
  const std::vector<uint8_t> jpeg = EncodeJpeg(test::FilledPicture(16, 8, White), 90);
  const auto write = [&](const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  write(root / "photos" / "IMG_2041.jpg",
        test::WithSegment(jpeg, test::ExifDateSegment("2026:12:14 18:02:31")));
  write(root / "photos" / "no date.jpg", jpeg);
  // Blanks stand where the digits would be; such a date counts as none and the caption is the bare
  // name.
  write(root / "photos" / "unknown date.jpg",
        test::WithSegment(jpeg, test::ExifDateSegment("    :  :     :  :  ")));
  const std::pair<const char*, std::string> cases[] = {
      {"IMG_2041.jpg", "IMG_2041.jpg \u2014 14 December 2026, 18:02"},
      {"no date.jpg", "no date.jpg"},
      {"unknown date.jpg", "unknown date.jpg"},
      {"missing.jpg", "missing.jpg"},
  };
  for (const auto& [name, caption] : cases)
    EXPECT_EQ(PictureCaption(root / "photos" / name), caption);
  // The day is not padded but the hour and minute are: 5, 9 and 7 give 5 January and 09:07.
  EXPECT_EQ(DateTakenText({2027, 1, 5, 9, 7}), "5 January 2027, 09:07");

  // The slideshow loads the first in the list and shows its caption.
  Start();
  form->Show();
  EXPECT_EQ(form->CurrentName(), "IMG_2041.jpg");
  EXPECT_EQ(form->CurrentCaption(), cases[0].second);
  EXPECT_EQ(form->TransitionView1->CaptionText(), cases[0].second);
}

TEST_F(SlideshowCaptions, TheBandShowsOnceTheRunHasEndedAndNeverInItsFrames) {
  // With both pictures white, a transition between them should be white at every step, so a
  // changed pixel would betray the band.
  WriteBmp(test::FilledPicture(400, 300, White), root / "photos" / "a.bmp");
  WriteBmp(test::FilledPicture(400, 300, White), root / "photos" / "b.bmp");
  Start();
  form->Show();
  TSlideshowView& view = *form->TransitionView1;
  WaitForTheRun();
  const TRect band = view.CaptionRect();
  ASSERT_FALSE(IsRectEmpty(band));
  EXPECT_LT(band.Left, view.ClientWidth() / 4);
  EXPECT_GT(band.Bottom, view.ClientHeight() * 3 / 4);
  // On the screen: darker in the band's area, white everywhere else.
  const TTally onScreen = Tally(view.Surface(), band, White);
  EXPECT_LT(onScreen.Darkest, 128);
  EXPECT_EQ(ChangedOutside(view.Surface(), band, White), 0);
  // Not in the frame the view composed.
  EXPECT_EQ(Tally(view.Frame(), view.Frame().BoundsRect(), White).Changed, 0);

  // The next run: no band while it runs, in its frames or on the screen.
  view.SetManual(true);
  form->Timer1Timer(form);
  ASSERT_TRUE(view.Running());
  EXPECT_TRUE(IsRectEmpty(view.CaptionRect()));
  for (const unsigned progress : {0u, 50u, 99u}) {
    if (progress) view.SetProgress(progress);
    app->ProcessMessages();
    EXPECT_EQ(Tally(view.Frame(), view.Frame().BoundsRect(), White).Changed, 0) << progress;
    EXPECT_EQ(Tally(view.Surface(), view.ClientRect(), White).Changed, 0) << progress;
  }
  // The run has to be brought to its end and stopped, and the paint processed, before the band is
  // there to measure.
  view.SetProgress(100);
  view.StopTransition();
  app->ProcessMessages();
  EXPECT_EQ(view.CaptionText(), "b.bmp");
  EXPECT_LT(Tally(view.Surface(), view.CaptionRect(), White).Darkest, 128);
}

TEST_F(SlideshowCaptions, WithoutTheOptionNothingIsDrawn) {
  setup.Options.Captions = false;
  WriteBmp(test::FilledPicture(400, 300, White), root / "photos" / "a.bmp");
  Start();
  form->Show();
  WaitForTheRun();
  EXPECT_EQ(form->TransitionView1->CaptionText(), "");
  // The whole client area is tallied, so a band in the wrong place would be found too.
  EXPECT_EQ(
      Tally(form->TransitionView1->Surface(), form->TransitionView1->ClientRect(), White).Changed,
      0);
}

}  // namespace
}  // namespace vemlo

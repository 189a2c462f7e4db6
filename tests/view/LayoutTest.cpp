/*
 * Checks where pictures land, first by calling the geometry functions directly and then through a
 * real TTransitionView on a headless form. The view tests set up layout and picture, run a
 * transition or wait for painting, and then read back rectangles or single pixels. Those pixels
 * lie on both sides of an edge, so a shift by one shows. A step of 100 takes a run to its end at
 * once, which leaves the finished frame to look at.
 */
#include <gtest/gtest.h>

#include "tests/support/HeadlessApp.h"
#include "tests/support/Pictures.h"
#include "view/Layout.h"
#include "view/TransitionView.h"

namespace vemlo {
namespace {

TEST(AspectFitRect, LargestFittingRectangleCentred) {
  // Height is the tighter side: 774 * 768 / 600 = 990.72, so 991 wide, and the odd 33 columns left
  // over put 16 on the left. In the next case width decides: 600 * 800 / 774 = 620.2, so 620 high
  // with 90 above.
  EXPECT_EQ(AspectFitRect({0, 0, 774, 600}, {0, 0, 1024, 768}), (TRect{16, 0, 16 + 991, 768}));
  EXPECT_EQ(AspectFitRect({0, 0, 774, 600}, {0, 0, 800, 800}), (TRect{0, 90, 800, 90 + 620}));
  EXPECT_EQ(AspectFitRect({0, 0, 100, 50}, {10, 20, 210, 120}), (TRect{10, 20, 210, 120}));  // tie
}

// A graphic that records where it is drawn.
class TRecordingGraphic : public TGraphic {
 public:
  // The log belongs to the caller and has to outlive the graphic and its clones, which write to
  // the same one.
  TRecordingGraphic(int w, int h, std::vector<TRect>* log) : FW(w), FH(h), FLog(log) {}
  int Width() const override { return FW; }
  int Height() const override { return FH; }
  void Draw(TCanvas&, const TRect& r) const override { FLog->push_back(r); }
  std::unique_ptr<TGraphic> Clone() const override {
    return std::make_unique<TRecordingGraphic>(FW, FH, FLog);
  }
  std::string ClassName() const override { return "TRecordingGraphic"; }

 private:
  int FW, FH;
  std::vector<TRect>* FLog;
};

TEST(TileGraphic, CoversTheAreaFromItsTopLeftCorner) {
  std::vector<TRect> drawn;
  TRecordingGraphic tile(100, 100, &drawn);
  TBitmap b(250, 120);
  TileGraphic(b.Canvas(), {0, 0, 250, 120}, &tile);
  // Tiles go row by row at full size, also past the right and bottom edges: 250 x 120 takes three
  // columns and two rows, and the cutting is left to the canvas.
  const std::vector<TRect> expected = {{0, 0, 100, 100},     {100, 0, 200, 100},
                                       {200, 0, 300, 100},   {0, 100, 100, 200},
                                       {100, 100, 200, 200}, {200, 100, 300, 200}};
  EXPECT_EQ(drawn, expected);
  drawn.clear();
  // A tile without width would never move the drawing on, so it has to draw nothing, like a null
  // graphic.
  TRecordingGraphic empty(0, 10, &drawn);
  TileGraphic(b.Canvas(), {0, 0, 250, 120}, &empty);
  TileGraphic(b.Canvas(), {0, 0, 250, 120}, nullptr);
  EXPECT_TRUE(drawn.empty());
}

using ViewLayout = test::HeadlessApp;

TEST_F(ViewLayout, CentredFrameLargerThanTheViewIsCutEvenly) {
  TTransitionView view(form);
  view.SetAutoSize(false);
  view.SetBounds(0, 0, 686, 444);
  view.SetCenter(true);
  view.Picture().SetGraphic(std::make_unique<TBitmapGraphic>(TBitmap(774, 600)));
  view.SetStep(100);
  view.StartTransition();
  ASSERT_TRUE(RunUntil([&] { return !view.Running(); }));
  // (686 - 774) / 2 = -44 and (444 - 600) / 2 = -78: the offsets go negative, and the same amount
  // is cut off on opposite sides.
  EXPECT_EQ(view.PictureRect(), (TRect{-44, -78, 730, 522}));
}

TEST_F(ViewLayout, AutoSizeFollowsThePictureAsAlignAllows) {
  TTransitionView view(form);
  view.Picture().SetGraphic(std::make_unique<TBitmapGraphic>(TBitmap(300, 200)));
  EXPECT_EQ(view.Width(), 300);
  EXPECT_EQ(view.Height(), 200);
  view.SetAlign(TAlign::alTop);  // full width, height of its own
  view.Picture().SetGraphic(std::make_unique<TBitmapGraphic>(TBitmap(50, 60)));
  // 1000 and 800 are the form's size. alTop takes the width from it and the height from the
  // picture; alClient takes both from the form, so the 10 x 10 picture changes nothing.
  EXPECT_EQ(view.Width(), 1000);
  EXPECT_EQ(view.Height(), 60);
  view.SetAlign(TAlign::alClient);
  view.Picture().SetGraphic(std::make_unique<TBitmapGraphic>(TBitmap(10, 10)));
  EXPECT_EQ(view.Width(), 1000);
  EXPECT_EQ(view.Height(), 800);
}

TEST_F(ViewLayout, BackgroundModes) {
  TTransitionView view(form);
  view.SetAutoSize(false);
  view.SetBounds(0, 0, 8, 6);
  // A TColor has red in its low byte, while a TPixel has blue there; hence PixelFromRGB for the
  // expected values.
  view.SetColor(0x0000FF);  // red
  TPicture bg;
  bg.SetGraphic(
      std::make_unique<TBitmapGraphic>(test::FilledPicture(4, 4, PixelFromRGB(0, 0, 255))));
  view.SetBgPicture(&bg);
  const auto shown = [&] {
    // A change only marks the view for repainting, so the surface is read once no update is
    // pending. The lambda returns a copy, which later paints do not touch.
    EXPECT_TRUE(RunUntil([&] { return !view.GetUpdateRect(nullptr); }));
    return view.Surface();
  };
  const TPixel red = PixelFromRGB(255, 0, 0), blue = PixelFromRGB(0, 0, 255);
  TBitmap s = shown();  // tiled: covers everything
  EXPECT_EQ(s.At(7, 5), blue);
  view.SetBgMode(TBackgroundMode::bmCentered);
  s = shown();
  EXPECT_EQ(s.At(0, 0), red);
  EXPECT_EQ(s.At(2, 1), blue);  // at ((8 - 4) / 2, (6 - 4) / 2)
  // The picture covers columns 2 to 5, so column 6 is the first one past it.
  EXPECT_EQ(s.At(6, 1), red);
  view.SetBgMode(TBackgroundMode::bmNone);
  s = shown();
  EXPECT_EQ(s.At(2, 1), red);
}

// The frame of a finished run as the view paints it, on a view of 60 x 40
// (or 80 x 30) whose colour is green.
class PaintedFrame : public test::HeadlessApp {
 protected:
  void Show(TTransitionView& view, int width, int height) {
    view.SetAutoSize(false);
    view.SetBounds(0, 0, width, height);
    view.SetColor(0x00FF00);
    view.Picture().SetGraphic(std::make_unique<TBitmapGraphic>(test::CoordinatePicture(40, 24, 2)));
    view.SetStep(100);
    view.StartTransition();
    // Waits for the paint as well as for the run, since the last frame may be composed but not yet
    // on the surface. A failed ASSERT here leaves Show but not the test that called it.
    ASSERT_TRUE(RunUntil([&] { return !view.Running() && !view.GetUpdateRect(nullptr); }));
  }
  static constexpr TPixel Green = 0x00FF00;
};

TEST_F(PaintedFrame, CentredFrameIsPaintedInTheMiddle) {
  TTransitionView view(form);
  view.SetCenter(true);
  Show(view, 60, 40);
  const TBitmap& s = view.Surface();  // the frame sits at ((60 - 40) / 2, (40 - 24) / 2)
  EXPECT_EQ(s.At(10, 8) & 0xFFFFFF, test::Coded(0, 0, 2) & 0xFFFFFF);
  // The frame's last pixel, (39, 23), lands at (10 + 39, 8 + 23). The checks below step one pixel
  // outside the frame.
  EXPECT_EQ(s.At(49, 31) & 0xFFFFFF, test::Coded(39, 23, 2) & 0xFFFFFF);
  EXPECT_EQ(s.At(9, 8) & 0xFFFFFF, Green);
  EXPECT_EQ(s.At(50, 31) & 0xFFFFFF, Green);
  EXPECT_EQ(s.At(10, 7) & 0xFFFFFF, Green);
}

TEST_F(PaintedFrame, FineStretchKeepsTheProportionsAndInvalidatesWhatItShows) {
  TTransitionView view(form);
  view.SetStretch(true);
  view.SetStretchFine(true);
  Show(view, 80, 30);
  // 40 x 24 fitted into 80 x 30 is 50 x 30 at (15, 0); each screen pixel
  // shows the frame pixel under its centre.
  const TBitmap& s = view.Surface();
  EXPECT_EQ(s.At(15, 0) & 0xFFFFFF, test::Coded(0, 0, 2) & 0xFFFFFF);
  EXPECT_EQ(s.At(64, 29) & 0xFFFFFF, test::Coded(39, 23, 2) & 0xFFFFFF);
  // The scale is 1.25, so the centre of screen pixel (40, 15) falls at (25.5 / 1.25, 15.5 / 1.25)
  // = (20.4, 12.4), which is frame pixel (20, 12).
  EXPECT_EQ(s.At(40, 15) & 0xFFFFFF, test::Coded(20, 12, 2) & 0xFFFFFF);
  EXPECT_EQ(s.At(14, 10) & 0xFFFFFF, Green);
  EXPECT_EQ(s.At(65, 10) & 0xFFFFFF, Green);

  // A frame of a manual run invalidates exactly where the frame is shown.
  view.Picture().SetGraphic(std::make_unique<TBitmapGraphic>(test::CoordinatePicture(40, 24, 3)));
  view.SetManual(true);
  view.StartTransition();
  TRect invalid;
  // The update rectangle is read inside the hook, while the new frame's area is still waiting to
  // be painted.
  view.OnAfterNewFrame = [&](TObject*, TBitmap*, TBitmap*) { view.GetUpdateRect(&invalid); };
  view.SetProgress(40);
  EXPECT_EQ(invalid, (TRect{15, 0, 65, 30}));
  view.StopTransition();
}

}  // namespace
}  // namespace vemlo

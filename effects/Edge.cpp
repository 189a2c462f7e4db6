// Edge effects. Every frame is one or two rectangle copies from Image into
// Display, written Copy(dest, source): the source rectangle of the new picture
// stretched into the destination rectangle (nearest pixel). Reveal(area)
// copies an area in place. Styles 1 to 17 work across the width with X;
// styles 18 to 34 are the same seventeen in the same order with the axes
// exchanged, working down the height with Y.

#include "effects/Edge.h"

#include <algorithm>

#include "effects/Drawing.h"
#include "effects/ProgressExtents.h"

namespace vemlo {
namespace {

// One frame's drawing into Display from Image.
class TEdgeFrame {
 public:
  // Only references are kept, so both bitmaps must outlive the object. The procedures below use it
  // as a temporary or a local, gone when the frame is drawn.
  TEdgeFrame(TBitmap& display, const TBitmap& image) : FDisplay(display), FImage(image) {}

  void Copy(const TRect& dest, const TRect& source) {
    CopyFromImage(FDisplay, dest, FImage, source);
  }
  // Using one rectangle as both source and destination means no scaling, and each pixel keeps its
  // place in the picture.
  void Reveal(const TRect& area) { Copy(area, area); }
  // Takes an ordinary, unreversed dest; MirrorCopyRect does the reversing.
  void MirroredRoll(const TRect& dest, const TRect& source, bool mirrorHorz, bool mirrorVert) {
    MirrorCopyRect(FDisplay.Canvas(), dest, FImage, source, mirrorHorz, mirrorVert);
  }

 private:
  TBitmap& FDisplay;
  const TBitmap& FImage;
};

// The roll of the unroll styles, across a side of the given length when the
// unrolled part is extent long: half the unrolled part at the start, a tenth
// of the side in the middle of the run, half of what is left at the end.
int RollWidth(int extent, int side) {
  // With a side of 100, an extent of 10 gives 5, 50 gives 10, 90 gives 5 and 100 gives 0, so the
  // last frame has no roll. In all three cases extent plus twice the result stays within side,
  // which keeps the roll's source strip, lying one roll width further on, inside the picture. A
  // side below 10 gives 0 throughout.
  if (extent < side / 5) return extent / 2;
  if (side - extent < side / 5) return (side - extent) / 2;
  return side / 10;
}

// The strip of the build-up styles that is smeared over the rest of the
// frame: side div S. A small picture at a small step rounds S to 0; the strip
// is then as long as with S = 1, the whole side.
int StripLength(int side, int S) {
  // A side of 400 with S = 10 gives 40. The lower limit of 1 also prevents a division by zero, and
  // an S larger than side gives an empty strip.
  return side / std::max(S, 1);
}

// Names for the two bool arguments of MirroredRoll, so that a call shows which axis is flipped.
constexpr bool Mirrored = true;
constexpr bool Straight = false;

}  // namespace

// Mirroring is requested by handing StretchCopy a destination whose edges are reversed. Only the
// source is clipped to the bitmap; Dest is not shrunk to match, so what remains of a partly
// outside source is stretched over the whole of Dest.
void MirrorCopyRect(TCanvas& Canvas, const TRect& Dest, const TBitmap& Bitmap, const TRect& Source,
                    bool MirrorHorz, bool MirrorVert) {
  TRect source;
  IntersectRect(source, Source, Bitmap.BoundsRect());  // (0, 0, 0, 0) when outside: draws nothing
  TRect dest = Dest;
  // Each reversed edge also moves out by one: columns 10 to 15 become Left = 16 and Right = 9, a
  // span of seven instead of five. The values are read from Dest, not dest, so the first
  // assignment cannot disturb the second.
  if (MirrorHorz) {
    dest.Left = Dest.Right + 1;
    dest.Right = Dest.Left - 1;
  }
  if (MirrorVert) {
    dest.Top = Dest.Bottom + 1;
    dest.Bottom = Dest.Top - 1;
  }
  Canvas.StretchCopy(dest, Bitmap.Canvas(), source);
}

// The whole picture is squeezed into the last X columns. With W = 100 and X = 25 it fills columns
// 75 to 99 at a quarter of its width.
void ExpandFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                     int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({W - X, 0, W, H}, {0, 0, W, H});
}

void ExpandFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                    int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({0, 0, X, H}, {0, 0, W, H});
}

// The destination stays W wide, so nothing is scaled and only the position changes. The part
// beyond the right edge of the frame is cut off.
void SlideInFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                      int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({W - X, 0, 2 * W - X, H}, {0, 0, W, H});
}

// With W = 100 and X = 30 the destination runs from -70 to 30, so the picture's last 30 columns
// show at the left edge.
void SlideInFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                     int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({X - W, 0, X, H}, {0, 0, W, H});
}

// Successive frames only widen the area. Columns shown earlier are copied again with the same
// pixels.
void RevealFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                    int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Reveal({0, 0, X, H});
}

void RevealFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                     int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Reveal({W - X, 0, W, H});
}

// The first X columns are stretched over 2W - X, with the left edge fixed. With W = 100 and X =
// 20, 20 columns cover 180, nine times their width, and the frame shows the first 100 of those. At
// X = W source and destination are equal.
void ExpandInFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({0, 0, 2 * W - X, H}, {0, 0, X, H});
}

// The same magnification with the right edge fixed: the last X columns end at W and spill over the
// left side.
void ExpandInFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                      int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({X - W, 0, W, H}, {W - X, 0, W, H});
}

// The middle X columns are stretched over 3W - 2X, spilling equally over both sides. With W = 100
// and X = 20, columns 40 to 60 are spread from -80 to 180, thirteen times their width.
void ExpandInToMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                      int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({X - W, 0, 2 * W - X, H}, {(W - X) / 2, 0, (W + X) / 2, H});
}

// W - X and W + X are both odd or both even, so the halved edges are exactly X apart. With W = 101
// and X = 20 the band is 40 to 60, leaving 40 columns on its left and 41 on its right.
void ExpandOutFromMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({(W - X) / 2, 0, (W + X) / 2, H}, {0, 0, W, H});
}

void RevealOutFromMiddle(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                         int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Reveal({(W - X) / 2, 0, (W + X) / 2, H});
}

void RevealInFromSides(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame frame(Display, Image);
  // The extra column closes the middle on an odd width. With W = X = 101 the bands are 0 to 51 and
  // 50 to 101; without it they would be 0 to 50 and 51 to 101, and column 50 would never be
  // revealed. It also makes one column show on each side at X = 0.
  frame.Reveal({0, 0, X / 2 + 1, H});
  frame.Reveal({W - X / 2 - 1, 0, W, H});
}

void ExpandInFromSides(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame frame(Display, Image);
  // The two source halves overlap around the middle so that an odd width loses no column. Where
  // the destinations overlap at the end of the run, the right half is drawn last and wins.
  frame.Copy({0, 0, X / 2 + 1, H}, {0, 0, W / 2 + 1, H});
  frame.Copy({W - X / 2 - 1, 0, W, H}, {W / 2, 0, W, H});
}

void UnrollFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                    int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int d = RollWidth(X, W);
  TEdgeFrame frame(Display, Image);
  // The roll shows, mirrored, the strip of the new picture just beyond it, like the back of a
  // sheet being unrolled. With W = 200 and X = 50, d is 20: columns 70 to 90 appear reversed from
  // column 50 on. When d is 0 the source is empty and only the Reveal below draws.
  frame.MirroredRoll({X, 0, X + d, H}, {X + d, 0, X + 2 * d, H}, Mirrored, Straight);
  frame.Reveal({0, 0, X, H});
}

void UnrollFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                     int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int d = RollWidth(X, W);
  TEdgeFrame frame(Display, Image);
  // With W = 200 and X = 50 the roll lies on columns 130 to 150 and takes its pixels from 110 to
  // 130.
  frame.MirroredRoll({W - X - d, 0, W - X, H}, {W - X - 2 * d, 0, W - X - d, H}, Mirrored,
                     Straight);
  frame.Reveal({W - X, 0, W, H});  // also covers the roll's two extra columns
}

// The finished part grows from the left edge towards the right, and the strip next to it is
// smeared over the remaining columns.
void BuildUpFromRight(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                      int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int L = StripLength(W, S);
  TEdgeFrame frame(Display, Image);
  frame.Reveal({0, 0, X, H});
  // With W = 200, S = 10 and X = 60, columns 60 to 80 are stretched sevenfold over 60 to 200. Near
  // the end min keeps the source inside the picture; source and destination then coincide, so the
  // picture is complete once W - X is no more than L. With L = W this is so from the first frame.
  frame.Copy({X, 0, W, H}, {X, 0, std::min(X + L, W), H});
}

// The finished part grows from the right edge towards the left. The strip is the L columns just
// before it, and max stops the source at column 0.
void BuildUpFromLeft(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                     int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int L = StripLength(W, S);
  TEdgeFrame frame(Display, Image);
  frame.Reveal({W - X, 0, W, H});
  frame.Copy({0, 0, W - X, H}, {std::max(W - X - L, 0), 0, W - X, H});
}

// From here on X and W give way to Y and H, and each rectangle spans the full width.
void ExpandFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                      int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({0, H - Y, W, H}, {0, 0, W, H});
}

void ExpandFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({0, 0, W, Y}, {0, 0, W, H});
}

// The destination stays H high, so the picture moves without scaling, its top edge at row H - Y.
void SlideInFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                       int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({0, H - Y, W, 2 * H - Y}, {0, 0, W, H});
}

void SlideInFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                    int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({0, Y - H, W, Y}, {0, 0, W, H});
}

void RevealFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Reveal({0, 0, W, Y});
}

void RevealFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                      int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Reveal({0, H - Y, W, H});
}

// The top Y rows are stretched over 2H - Y rows from the top edge. At Y = 0 the source is empty.
void ExpandInFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                        int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({0, 0, W, 2 * H - Y}, {0, 0, W, Y});
}

void ExpandInFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                     int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({0, Y - H, W, H}, {0, H - Y, W, H});
}

// With H = 100 and Y = 20, rows 40 to 60 are spread from -80 to 180.
void ExpandInToMiddleHoriz(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                           int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({0, Y - H, W, 2 * H - Y}, {0, (H - Y) / 2, W, (H + Y) / 2});
}

void ExpandOutFromMiddleHoriz(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                              int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Copy({0, (H - Y) / 2, W, (H + Y) / 2}, {0, 0, W, H});
}

void RevealFromMiddleHoriz(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                           int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame(Display, Image).Reveal({0, (H - Y) / 2, W, (H + Y) / 2});
}

// Draws exactly like "Reveal in from sides" turned upright; nothing slides.
void SlideInFromTopBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                          int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame frame(Display, Image);
  // As with the side bands, the extra row makes the two bands meet on an odd height.
  frame.Reveal({0, 0, W, Y / 2 + 1});
  frame.Reveal({0, H - Y / 2 - 1, W, H});
}

void ExpandInFromTopBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                           int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  TEdgeFrame frame(Display, Image);
  frame.Copy({0, 0, W, Y / 2 + 1}, {0, 0, W, H / 2 + 1});
  frame.Copy({0, H - Y / 2 - 1, W, H}, {0, H / 2, W, H});
}

void UnrollFromTop(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int d = RollWidth(Y, H);
  TEdgeFrame frame(Display, Image);
  // The source strip lies directly below the roll, and only the vertical axis is flipped, so the
  // picture's left and right stay in place.
  frame.MirroredRoll({0, Y, W, Y + d}, {0, Y + d, W, Y + 2 * d}, Straight, Mirrored);
  frame.Reveal({0, 0, W, Y});
}

void UnrollFromBottom(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                      int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int d = RollWidth(Y, H);
  TEdgeFrame frame(Display, Image);
  // Must come before the Reveal, which draws over the rows by which the reversed rectangle exceeds
  // the roll.
  frame.MirroredRoll({0, H - Y - d, W, H - Y}, {0, H - Y - 2 * d, W, H - Y - d}, Straight,
                     Mirrored);
  frame.Reveal({0, H - Y, W, H});  // also covers the roll's two extra rows
}

// Builds up from the top edge downward, whatever its display name says.
void ExpandFromBottomBuildUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                             int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  const int L = StripLength(H, S);  // the strip follows the height, S the longer side
  TEdgeFrame frame(Display, Image);
  frame.Reveal({0, 0, W, Y});
  // With H = 200, S = 10 and Y = 60, rows 60 to 80 are stretched over 60 to 200. At Y = H both
  // rectangles are empty and the Reveal has already drawn the whole picture.
  frame.Copy({0, Y, W, H}, {0, Y, W, std::min(Y + L, H)});
}

// Builds up from the bottom edge upward, whatever its display name says.
void ExpandInFromTopBuildUp(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                            int Progress) {
  const auto [W, H, X, Y, S] = ProgressExtents(R, Step, Progress);
  // On a wide picture S can exceed H. L is then 0, the source of the second copy is empty, and
  // only the revealed rows are drawn.
  const int L = StripLength(H, S);
  TEdgeFrame frame(Display, Image);
  frame.Reveal({0, H - Y, W, H});
  frame.Copy({0, 0, W, H - Y}, {0, std::max(H - Y - L, 0), W, H - Y});
}

}  // namespace vemlo

#pragma once

// The table of transition styles. Style N (1 to 150) is EffectTable[N]: a
// display name and the procedure that draws one frame of it. Style 0 is
// "Custom": its frames are drawn by the view's owner, so its entry has a name
// and no procedure.
//
// The call contract of a procedure:
// - Display (the frame) starts as the old picture; Image is the new picture,
//   only read; both are R's size, R = (0, 0, W, H). Step is 1 to 100 and
//   Progress 1 to 99 (0 and 100 are drawn by the caller).
// - It draws the part of Image visible at Progress into Display, through
//   stretching copies from Image's canvas, Image drawn through a clip region,
//   or direct pixel writes. Pixels it does not draw keep the old picture.
// - It leaves no clip region selected in Display's canvas, keeps no state
//   between frames and reports no errors of its own.
// - It runs with the canvases of Display and Image locked by the caller.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "raster/Bitmap.h"
#include "raster/Rect.h"

namespace vemlo {

using TShowStyle = int;

// The type of every drawing procedure. The family headers declare their
// procedures through it (`TEffectDrawFn Fade;`), so the signature is written
// once, here. A family whose styles differ only in their arguments (bars,
// shreds, speckles) has one procedure template, and the table names each
// style's arguments.
using TEffectDrawFn = void(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step,
                           int Progress);
using TEffectDrawProc = TEffectDrawFn*;

// A style that can draw its frame from the snapshot itself, never reading
// the frame, saves the copy of the snapshot that its drawing would overwrite
// anyway: it draws onto a frame that holds anything, and the snapshot then
// goes only where it left the frame (the frame's canvas records what its
// drawings write; a procedure that writes pixels directly tells the canvas
// with NoteDrawn). The result must equal copying Snapshot into Frame and
// calling the style's procedure. False, with nothing drawn, when it cannot
// (bitmaps of other sizes).
using TComposeIntoFn = bool(TBitmap& Frame, const TBitmap& Snapshot, const TBitmap& Image,
                            const TRect& R, int Step, int Progress);

// A style whose frame is the new picture through the union of rectangles,
// which may overlap and reach past the frame, collects them in place of what
// Pieces held, drawing the same random numbers as its procedure, which draws
// through their union. The composition then merges the two pictures
// through the rectangles themselves, without building their region.
using TPiecesFn = void(const TRect& R, int Step, int Progress, std::vector<TRect>& Pieces);

struct TEffect {
  const char* Name;
  TEffectDrawProc Proc;
  // The procedure reads and writes 32-bit pixels itself rather than drawing
  // through the canvas (fade and the pivots); a view switching a running
  // transition to such a style first lets the frame in composition finish.
  bool Uses32BitPixels = false;
  TComposeIntoFn* ComposeInto = nullptr;
  // The procedure reads Display (the old picture the frame holds), or writes
  // its pixels directly. A procedure that does neither composes as a
  // ComposeInto would, the snapshot unused: it draws first, onto a frame
  // that holds anything, and its canvas records what it wrote.
  bool ReadsFrame = false;
  // The procedure draws through many small rectangles (combs, shreds,
  // crossings): copying the snapshot whole first is then cheaper than
  // copying it around them afterwards, so the composition does that, unless
  // it merges the snapshot and the new picture through them in one pass.
  bool Fragmented = false;
  TPiecesFn* Pieces = nullptr;
};

inline constexpr int EffectCount = 150;

extern const std::array<TEffect, EffectCount + 1> EffectTable;

// The display name of style 0 to 150.
std::string_view StyleName(TShowStyle style);

// The style of a display name: "Custom" is 0, otherwise the first entry in
// table order whose name equals text without regard to letter case (so
// "Expand from bottom" is 18, never 33). Nothing when no name matches.
std::optional<TShowStyle> StyleOfName(std::string_view text);

}  // namespace vemlo

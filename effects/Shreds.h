#pragma once

// Uneven shreds: bands of random length.
// Each procedure draws one frame of its style (see EffectTable.h).

#include <vector>

#include "effects/EffectTable.h"
#include "raster/Region.h"

namespace vemlo {

// Where the bands of each direction grow from, with the codes the styles'
// table gives them. A band draws 2 numbers from the generator when it grows
// from one edge and 4 when it grows both ways; None skips the pass and draws
// none. Any code other than 0 to 3 acts as 4.
enum class THorizontalShreds {
  None = 0,
  FromRight = 1,
  FromLeft = 2,
  OutFromMiddle = 3,  // out from the vertical middle line to both sides
  InToMiddle = 4,     // in from both side edges
};
enum class TVerticalShreds {
  None = 0,
  FromBottom = 1,
  FromTop = 2,
  FromHorizon = 3,  // out from the horizontal middle line up and down
  InToHorizon = 4,  // in from the top and bottom edges
};

// The shreds of one frame: bands 5 pixels apart whose leading edges are
// moved by a jitter r1 - r2 of two successive RandomInt(J) draws. Horizontal
// bands start at y = 0, 5, 10, ... below H and are 5 + H mod 5 rows tall (so
// neighbours overlap and the last reaches the bottom); vertical bands start
// at x = 0, 5, 10, ... below W and are 5 + W mod 5 columns wide. J is the
// side along which the bands grow divided by 7 while the extent is short of
// that side, and 0 once it has reached it.
//
// The horizontal bands are built first, top to bottom, then the vertical
// bands, left to right; this order of the draws is part of the pattern.
TRegion CreateShredRegion(int horizontalExtent, int verticalExtent, int W, int H,
                          THorizontalShreds horizontal, TVerticalShreds vertical);

// The rectangles whose union that region is, in place of what shreds held.
void CollectShreds(std::vector<TRect>& shreds, int horizontalExtent, int verticalExtent, int W,
                   int H, THorizontalShreds horizontal, TVerticalShreds vertical);

// One frame of the shred style of those kinds: Image drawn through its shreds.
void DrawUnevenShred(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress,
                     THorizontalShreds horizontal, TVerticalShreds vertical);

// The pieces of that frame (see TPiecesFn): its shreds.
void CollectUnevenShredPieces(const TRect& R, int Step, int Progress, std::vector<TRect>& Pieces,
                              THorizontalShreds horizontal, TVerticalShreds vertical);

// The procedure and the pieces of the shred style of those kinds, so that
// the styles' table gives each style its kinds.
template <THorizontalShreds Horizontal, TVerticalShreds Vertical>
void UnevenShred(TBitmap& Display, const TBitmap& Image, const TRect& R, int Step, int Progress) {
  DrawUnevenShred(Display, Image, R, Step, Progress, Horizontal, Vertical);
}
template <THorizontalShreds Horizontal, TVerticalShreds Vertical>
void ShredPieces(const TRect& R, int Step, int Progress, std::vector<TRect>& Pieces) {
  CollectUnevenShredPieces(R, Step, Progress, Pieces, Horizontal, Vertical);
}

}  // namespace vemlo

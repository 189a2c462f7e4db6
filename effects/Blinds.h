#pragma once

// Blinds and rectangular shred.
// Each procedure draws one frame of its style (see EffectTable.h).
//
// A blind is a comb of slats rebuilt on every frame: the first slat lies at
// the edge the comb starts from, and copies of it follow one period apart
// until they leave the picture. Each slat shows its period's opening, the
// period times Progress div 100. The comb helpers are shared with the
// rectangle trains of Sweeps.h, whose slats are these blinds' slats.

#include <vector>

#include "effects/EffectTable.h"

namespace vemlo {

TEffectDrawFn BlindVertically;        // 136
TEffectDrawFn BlindHorizontally;      // 137
TEffectDrawFn UnevenBlindFromLeft;    // 138
TEffectDrawFn UnevenBlindFromRight;   // 139
TEffectDrawFn UnevenBlindFromTop;     // 140
TEffectDrawFn UnevenBlindFromBottom;  // 141
TEffectDrawFn RectangularShred;       // 142

// A period, or an S that divides a side into periods, below one pixel is
// taken as one pixel: a small picture at a low Step has S = 0, a Step above
// 90 or a very elongated picture makes side div S = 0, and a tiny picture at
// a low Progress has X or Y = 0. Every comb then still advances and no
// division fails.
inline int AtLeastOne(int value) {
  return value < 1 ? 1 : value;
}

// Which way the slats of a comb follow the first one, and so when the comb
// ends: a comb moving right (down) ends once a slat would start at or past
// the right (bottom) edge W (H); one moving left (up) ends once a slat would
// end before 0, so its last slat may lie wholly outside the picture.
enum class TSlatMove { Right, Left, Down, Up };

// Appends first and its copies moved period pixels at a time, while each one
// still passes the comb's test. period must be at least 1.
void AddSlats(std::vector<TRect>& rects, TRect first, int period, TSlatMove move, int W, int H);

// Appends a blind's comb on a W x H picture: slats period pixels apart, each
// opened period * Progress div 100 pixels from the side the comb starts at
// (the left edge for Right, the right edge for Left, the top for Down, the
// bottom for Up). period must be at least 1.
void AddBlindSlats(std::vector<TRect>& rects, int period, int Progress, TSlatMove move, int W,
                   int H);

}  // namespace vemlo

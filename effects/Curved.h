#pragma once

// Curved and circular reveals.
// Each procedure draws one frame of its style (see EffectTable.h).

#include "effects/EffectTable.h"

namespace vemlo {

TEffectDrawFn CurvedRevealFromLeft;         // 58
TEffectDrawFn CurvedRevealFromRight;        // 59
TEffectDrawFn CurvedRevealFromTop;          // 69
TEffectDrawFn CurvedRevealFromBottom;       // 70
TEffectDrawFn CurvedRevealFromTopLeft;      // 80
TEffectDrawFn CurvedRevealFromTopRight;     // 81
TEffectDrawFn CurvedRevealFromBottomLeft;   // 82
TEffectDrawFn CurvedRevealFromBottomRight;  // 83
TEffectDrawFn CircularRevealFromCentre;     // 84
TEffectDrawFn CircularRevealToCentre;       // 85

}  // namespace vemlo
